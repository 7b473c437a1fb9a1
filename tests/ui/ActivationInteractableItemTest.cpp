#include "ItemsFixture.h"

#include "progress/Settings.h"

using namespace ItemsTest;

namespace {

class ActivationItemTest : public ItemsTestBase {
protected:
    /// One site at the origin with its activation item, after the item's first frame.
    ActivationInteractableItem& MakeItem(std::vector<TypePlan> types = {TypePlan{ConstructionType::First},
                                                                        TypePlan{ConstructionType::Second}}) {
        site = MakeSite(Vec3(0.0f), std::move(types));
        manager->SetNonActivatedConstructions(sites);
        Tick();
        return *manager->ActivationItems().front();
    }
    Construction* site = nullptr;
};

struct StepCase {
    const char* name;
    bool right;
    std::vector<TypePlan> types;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class ActivationStepTest : public ActivationItemTest, public ::testing::WithParamInterface<StepCase> {};

// Two steps either way come back to the type first on offer; the icon follows every step.
TEST_P(ActivationStepTest, TwoStepsComeBackToTheFirstType) {
    ActivationInteractableItem& item = MakeItem(GetParam().types);
    const ConstructionType first = GetParam().types.front().type;
    const ConstructionType other = first == ConstructionType::First ? ConstructionType::Second : ConstructionType::First;
    auto icon = [](ConstructionType t) { return t == ConstructionType::First ? FIRST_ICON : SECOND_ICON; };
    auto line = [](ConstructionType t) { return t == ConstructionType::First ? FIRST_LINE : SECOND_LINE; };
    ZeButton* button = GetParam().right ? item.RightZeButton() : item.LeftZeButton();
    EXPECT_EQ(item.CurrentConstructionType(), first);
    EXPECT_EQ(item.CurrentConstructionIcon()->Picture(), icon(first));
    EXPECT_EQ(item.CurrentConstructionLine()->String(), line(first));
    EXPECT_EQ(item.CurrentTypeId(), 0);

    button->Click();
    EXPECT_EQ(item.CurrentConstructionType(), other);
    EXPECT_EQ(item.CurrentConstructionIcon()->Picture(), icon(other));
    EXPECT_EQ(item.CurrentConstructionLine()->String(), line(other));
    EXPECT_EQ(item.CurrentTypeId(), static_cast<int>(other));

    button->Click();
    EXPECT_EQ(item.CurrentConstructionType(), first);
    EXPECT_EQ(item.CurrentConstructionIcon()->Picture(), icon(first));
    EXPECT_EQ(item.CurrentTypeId(), static_cast<int>(first));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ActivationStepTest,
    ::testing::Values(StepCase{"Right", true, {TypePlan{ConstructionType::First}, TypePlan{ConstructionType::Second}}},
                      StepCase{"Left", false, {TypePlan{ConstructionType::First}, TypePlan{ConstructionType::Second}}},
                      StepCase{"RightFromSecond", true,
                               {TypePlan{ConstructionType::Second}, TypePlan{ConstructionType::First}}},
                      StepCase{"LeftFromSecond", false,
                               {TypePlan{ConstructionType::Second}, TypePlan{ConstructionType::First}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The item shows only while the soldier stands at the site: one made with him already there
// waits for him to leave and come back.
TEST_F(ActivationItemTest, MadeWhileTheSoldierStandsThereShowsOnlyAfterHeComesBack) {
    site = MakeSite(Vec3(0.0f));
    WalkTo(site);
    ASSERT_TRUE(site->Entered());
    manager->SetNonActivatedConstructions(sites);
    ActivationInteractableItem& item = *manager->ActivationItems().front();
    Tick(3);
    EXPECT_FALSE(item.IsShown());
    WalkTo(nullptr);
    EXPECT_FALSE(item.IsShown());
    WalkTo(site);
    EXPECT_TRUE(item.IsShown());
    TickSeconds(0.2f);
    EXPECT_EQ(item.CanvasGroup()->Opacity(), 1.0f);
}

// Choosing builds the site, gives the selection feedback, leaves the item hidden where it was
// and deaf to its buttons and to the soldier's coming and going.
TEST_F(ActivationItemTest, ChoosingBuildsAndLeavesTheItemHiddenForGood) {
    ActivationInteractableItem& item = MakeItem();
    WalkTo(site);
    ASSERT_TRUE(item.IsShown());
    item.RightZeButton()->Click();
    item.ChooseZeButton()->Click();
    EXPECT_EQ(services.haptics->Played(), std::vector<Platform::HapticType>{Platform::HapticType::Selection});
    EXPECT_FALSE(item.IsShown());
    EXPECT_FALSE(item.Tracking());
    TickSeconds(1.6f);
    EXPECT_TRUE(site->Activated());
    EXPECT_EQ(site->CurrentConstructionType(), ConstructionType::Second);

    const Platform::Vec2 where = item.Object().GetComponent<Platform::UiRect>()->ScreenPosition();
    camera->Object().SetPosition(Vec3(4.0f, 11.0f, -11.0f));
    item.RightZeButton()->Click();
    WalkTo(nullptr);
    WalkTo(site);
    EXPECT_FALSE(item.IsShown());
    EXPECT_EQ(item.CurrentConstructionType(), ConstructionType::Second);
    EXPECT_EQ(item.Object().GetComponent<Platform::UiRect>()->ScreenPosition(), where);
}

TEST_F(ActivationItemTest, ChoosingWithVibrationOffGivesNoFeedback) {
    Settings::SetVibrationEnabled(false);
    ActivationInteractableItem& item = MakeItem();
    WalkTo(site);
    item.ChooseZeButton()->Click();
    EXPECT_TRUE(services.haptics->Played().empty());
}

// Every frame the item jumps to where the camera sees its site, moved along the world's forward
// axis by FORWARD_OFFSET (to the near side, below the soldier) and lifted by the camera's up.
TEST_F(ActivationItemTest, FollowsItsSiteOnScreen) {
    ActivationInteractableItem& item = MakeItem();
    auto expected = [&] {
        const Vec3 anchor = site->Position() + Vec3(0.0f, 0.0f, ActivationInteractableItem::FORWARD_OFFSET) +
                            camera->Object().Up();
        return camera->WorldToScreenPoint(anchor).position;
    };
    const Platform::UiRect* rect = item.Object().GetComponent<Platform::UiRect>();
    EXPECT_EQ(rect->ScreenPosition(), expected());
    site->Object().SetPosition(Vec3(3.0f, 0.0f, 5.0f));
    Tick();
    EXPECT_EQ(rect->ScreenPosition(), expected());
    EXPECT_NE(rect->ScreenPosition(), camera->WorldToScreenPoint(site->Position()).position);
}

// A site that is gone leaves the item where it was, and the item takes no harm from its buttons.
TEST_F(ActivationItemTest, OutlivesItsSite) {
    ActivationInteractableItem& item = MakeItem();
    const Platform::Vec2 where = item.Object().GetComponent<Platform::UiRect>()->ScreenPosition();
    scene.Destroy(&site->Object());
    Tick();
    camera->Object().SetPosition(Vec3(4.0f, 11.0f, -11.0f));
    Tick();
    item.RightZeButton()->Click();
    item.ChooseZeButton()->Click();
    Tick();
    EXPECT_EQ(item.Object().GetComponent<Platform::UiRect>()->ScreenPosition(), where);
    EXPECT_EQ(item.Construction(), nullptr);
}

}  // namespace
