#include "ItemsFixture.h"

using namespace ItemsTest;

namespace {

class UpgradeItemTest : public ItemsTestBase {
protected:
    /// One built site at the origin whose first type has levels of these prices, with its upgrade
    /// item made the way the controller does at the start of the fight, after the item's first frame.
    UpgradeInteractableItem& MakeItem(std::vector<int> prices = {0, 10, 20}) {
        site = MakeSite(Vec3(0.0f), {TypePlan{ConstructionType::First, prices}, TypePlan{ConstructionType::Second}});
        Build(*site);
        manager->SetActivatedConstructions(sites);
        manager->UpdateInteractionUpgradeButtons();
        Tick();
        return Item();
    }
    UpgradeInteractableItem& Item() const { return *manager->UpgradeItems().front(); }
    SceneObject* Part(const char* path) const { return Item().Object().Find(path); }

    Construction* site = nullptr;
};

struct CoinsCase {
    const char* name;
    int coins;
    bool enabled;
    int coinsAfterClick;
    bool upgrades;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const CoinsCase& c, std::ostream* os) { *os << c.name; }

class UpgradeCoinsTest : public UpgradeItemTest, public ::testing::WithParamInterface<CoinsCase> {};

// The button follows the coins, and a click pays only what the purse holds: with one coin short
// even a button forced on takes nothing.
TEST_P(UpgradeCoinsTest, PaysOnlyWithEnoughCoins) {
    const CoinsCase& c = GetParam();
    UpgradeInteractableItem& item = MakeItem();
    WalkTo(site);
    ASSERT_TRUE(item.IsShown());
    Statistics::Coins = c.coins;
    manager->UpdateInteractionUpgradeButtons();
    EXPECT_EQ(item.UpgradeZeButton()->Interactable(), c.enabled);
    EXPECT_EQ(item.Price()->String(), "10");

    item.UpgradeZeButton()->SetInteractable(true);
    item.UpgradeZeButton()->Click();
    EXPECT_EQ(Statistics::Coins, c.coinsAfterClick);
    EXPECT_EQ(site->Upgrading(), c.upgrades);
    EXPECT_EQ(item.IsShown(), !c.upgrades);
    EXPECT_EQ(services.haptics->Played().size(), c.upgrades ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Coins, UpgradeCoinsTest,
                         ::testing::Values(CoinsCase{"ExactlyThePrice", 10, true, 0, true},
                                           CoinsCase{"OneCoinShort", 9, false, 9, false},
                                           CoinsCase{"MoreThanThePrice", 25, true, 15, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The upgrade to the last level in its three moments: the click hides the item, the start of the
// upgrade switches it to the no-more-upgrades look without a button, and the end brings it
// back in that look while the soldier is still there.
TEST_F(UpgradeItemTest, TheUpgradeToTheLastLevel) {
    UpgradeInteractableItem& item = MakeItem({0, 10});
    WalkTo(site);
    Statistics::Coins = 10;
    manager->UpdateInteractionUpgradeButtons();
    EXPECT_TRUE(Part("Available")->ActiveSelf());
    EXPECT_FALSE(Part("Max")->ActiveSelf());

    item.UpgradeZeButton()->Click();
    EXPECT_FALSE(item.IsShown());
    EXPECT_EQ(item.CanvasGroup()->Opacity(), 0.0f);
    EXPECT_FALSE(Part("Available")->ActiveSelf());
    EXPECT_TRUE(Part("Max")->ActiveSelf());
    EXPECT_FALSE(item.UpgradeZeButton()->Object().ActiveSelf());
    EXPECT_EQ(Statistics::Coins, 0);

    // A refresh leaves the finished item alone.
    Statistics::Coins = 100;
    manager->UpdateInteractionUpgradeButtons();
    WalkTo(nullptr);
    WalkTo(site);
    EXPECT_FALSE(item.IsShown()) << "no showing while the upgrade runs";

    TickSeconds(1.6f);
    EXPECT_FALSE(site->Upgrading());
    EXPECT_TRUE(item.IsShown());
    EXPECT_TRUE(Part("Max")->ActiveSelf());
    EXPECT_FALSE(Part("Available")->ActiveSelf());
}

// An upgrade that is not the last moves the price on to the level after the one being built.
TEST_F(UpgradeItemTest, ThePriceMovesOnWithEachUpgrade) {
    UpgradeInteractableItem& item = MakeItem({0, 10, 25, 40});
    Statistics::Coins = 10;
    item.UpgradeZeButton()->Click();
    EXPECT_EQ(item.Price()->String(), "25");
    TickSeconds(1.6f);
    EXPECT_FALSE(item.IsShown()) << "the soldier is not at the site";
    Statistics::Coins = 25;
    item.UpgradeZeButton()->Click();
    EXPECT_EQ(item.Price()->String(), "40");
    EXPECT_TRUE(Part("Available")->ActiveSelf());
}

// What an upgrade gains, as the item words it: reach in metres, rate of fire in per cent of the
// old; what does not grow is not mentioned.
TEST(UpgradeGainTest, TheLineNamesWhatGrows) {
    struct Case {
        float fromReach, fromRate, toReach, toRate;
        const char* line;
    };
    const Case cases[] = {
        {9, 2.0f, 11, 3.5f, "REACH +2 M \xC2\xB7 RATE +75%"},
        {8, 1.2f, 8.5f, 1.7f, "REACH +0.5 M \xC2\xB7 RATE +42%"},
        {10, 1.0f, 10, 2.0f, "RATE +100%"},
        {10, 1.0f, 12, 1.0f, "REACH +2 M"},
        {10, 1.0f, 10, 1.0f, ""},
        {10, 2.0f, 9, 1.0f, ""},  // a level that gives something up says nothing of it
    };
    for (const Case& c : cases) {
        ConstructionLevelOption from, to;
        std::tie(from.Range, from.FireRate, to.Range, to.FireRate) = std::tie(c.fromReach, c.fromRate, c.toReach, c.toRate);
        EXPECT_EQ(UpgradeInteractableItem::GainLine(from, to), c.line);
    }
}

// The line follows the site: the next level's gain, and none once the last level is built.
TEST_F(UpgradeItemTest, TheGainLineTellsTheNextLevel) {
    site = MakeSite(Vec3(0.0f), {TypePlan{ConstructionType::First, {0, 10, 20}, {{9, 2.0f}, {11, 3.5f}, {13, 5.0f}}}});
    Build(*site);
    manager->SetActivatedConstructions(sites);
    Tick();
    UpgradeInteractableItem& item = Item();
    EXPECT_EQ(item.Gain()->String(), "REACH +2 M \xC2\xB7 RATE +75%");
    Statistics::Coins = 10;
    item.UpgradeZeButton()->Click();
    EXPECT_EQ(item.Gain()->String(), "REACH +2 M \xC2\xB7 RATE +43%");
    TickSeconds(1.6f);
    Statistics::Coins = 20;
    item.UpgradeZeButton()->Click();
    EXPECT_FALSE(Part("Available")->ActiveSelf());
}

// Made with the soldier at the site the item shows at once, but not while the site upgrades.
TEST_F(UpgradeItemTest, MadeWhileTheSoldierStandsThere) {
    for (const bool upgrading : {false, true}) {
        SCOPED_TRACE(upgrading ? "upgrading" : "idle");
        manager->Clear(false);
        sites.clear();
        site = MakeSite(Vec3(0.0f), {TypePlan{ConstructionType::First, {0, 5, 10}}});
        Build(*site);
        WalkTo(site);
        if (upgrading) site->Upgrade();
        manager->SetActivatedConstructions(sites);
        EXPECT_EQ(Item().IsShown(), !upgrading);
        WalkTo(nullptr);
        scene.Destroy(&site->Object());
        Tick();
    }
}

// A click on a site that would refuse the upgrade takes nothing and leaves the item as it is:
// a closed site (after the last zone), a site that is still upgrading, a site at its last level.
struct RefusedCase {
    const char* name;
    std::function<void(Construction&, const std::function<void()>& waitForTheBuild)> prepare;
};
void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

class UpgradeRefusedTest : public UpgradeItemTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(UpgradeRefusedTest, AClickTheSiteWouldRefuseTakesNothing) {
    UpgradeInteractableItem& item = MakeItem({0, 10, 20});
    WalkTo(site);
    GetParam().prepare(*site, [this] { TickSeconds(1.6f); });
    WalkTo(nullptr);
    WalkTo(site);
    const bool shown = item.IsShown();
    const int level = site->Level();
    Statistics::Coins = 100;
    item.UpgradeZeButton()->SetInteractable(true);
    item.UpgradeZeButton()->Click();
    EXPECT_EQ(Statistics::Coins, 100);
    EXPECT_EQ(item.IsShown(), shown);
    EXPECT_EQ(site->Level(), level);
    EXPECT_TRUE(services.haptics->Played().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Refused, UpgradeRefusedTest,
    ::testing::Values(RefusedCase{"Deactivated", [](Construction& s, const auto&) { s.Deactivate(); }},
                      RefusedCase{"Upgrading", [](Construction& s, const auto&) { s.Upgrade(); }},
                      RefusedCase{"LastLevel",
                                  [](Construction& s, const auto& waitForTheBuild) {
                                      while (s.GetAvailableUpgrades()) {
                                          s.Upgrade();
                                          waitForTheBuild();
                                      }
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// After the last zone the sites are closed and raise nothing more: a showing item stays shown.
TEST_F(UpgradeItemTest, AClosedSiteLeavesAShowingItemShown) {
    UpgradeInteractableItem& item = MakeItem();
    WalkTo(site);
    site->Deactivate();
    WalkTo(nullptr);
    EXPECT_TRUE(item.IsShown());
}

}  // namespace
