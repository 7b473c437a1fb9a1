#include "ItemsFixture.h"

using namespace ItemsTest;

namespace {

using ManagerTest = ItemsTestBase;

// Each site gets the item of its marker; unmarked sites get the ordinary one, in list order.
TEST_F(ManagerTest, PicksTheActivationItemByTheSitesMarker) {
    MakeSite(Vec3(-4.0f, 0.0f, 0.0f));
    MakeMarkedSite(Vec3(0.0f), ConstructionLearnType::Second);
    MakeMarkedSite(Vec3(4.0f, 0.0f, 0.0f), ConstructionLearnType::First);
    manager->SetNonActivatedConstructions(sites);
    const auto& items = manager->ActivationItems();
    ASSERT_EQ(items.size(), 3u);
    const auto& first = *items[0].Get();
    const auto& second = *items[1].Get();
    const auto& third = *items[2].Get();
    EXPECT_EQ(typeid(first), typeid(ActivationInteractableItem));
    EXPECT_EQ(typeid(second), typeid(SecondLearningActivateInteractableItem));
    EXPECT_EQ(typeid(third), typeid(FirstLearningActivateInteractableItem));
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i]->Construction(), sites[i].Get());
        EXPECT_EQ(items[i]->Object().Parent(), container);
    }
}

// Only built sites get an upgrade item, each with its button off until the refresh.
TEST_F(ManagerTest, UpgradeItemsOnlyForBuiltSites) {
    Construction* built = MakeSite(Vec3(-4.0f, 0.0f, 0.0f));
    MakeSite(Vec3(4.0f, 0.0f, 0.0f));
    Build(*built);
    Statistics::Coins = 1000;
    manager->SetNonActivatedConstructions(sites);
    manager->RemoveNonActivatedConstuctions();
    manager->SetActivatedConstructions(sites);
    ASSERT_EQ(manager->UpgradeItemsCount(), 1);
    EXPECT_EQ(manager->ActivationItemsCount(), 0);
    EXPECT_EQ(manager->UpgradeItems().front()->Construction(), built);
    EXPECT_FALSE(manager->UpgradeItems().front()->UpgradeZeButton()->Interactable());
    manager->UpdateInteractionUpgradeButtons();
    EXPECT_TRUE(manager->UpgradeItems().front()->UpgradeZeButton()->Interactable());
    Tick();
    EXPECT_EQ(container->Children().size(), 1u);
}

struct ClearCase {
    const char* name;
    bool withHealthItem;
    std::vector<bool> clears;
    bool healthItemLeft;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const ClearCase& c, std::ostream* os) { *os << c.name; }

class ManagerClearTest : public ManagerTest, public ::testing::WithParamInterface<ClearCase> {};

// Clearing removes every site item at once from the lists and at the end of the frame from the
// screen; only Clear(true) takes the health item with it.
TEST_P(ManagerClearTest, RemovesTheSiteItemsAndTheHealthItemOnlyWhenAsked) {
    const ClearCase& c = GetParam();
    Construction* built = MakeSite(Vec3(-4.0f, 0.0f, 0.0f));
    MakeSite(Vec3(4.0f, 0.0f, 0.0f));
    Build(*built);
    if (c.withHealthItem) manager->SetCharacter(soldier);
    manager->SetNonActivatedConstructions(sites);
    manager->SetActivatedConstructions(sites);
    for (const bool removeHealth : c.clears) manager->Clear(removeHealth);
    EXPECT_EQ(manager->ActivationItemsCount(), 0);
    EXPECT_EQ(manager->UpgradeItemsCount(), 0);
    EXPECT_EQ(manager->HasHealthItem(), c.healthItemLeft);
    Tick();
    EXPECT_EQ(container->Children().size(), c.healthItemLeft ? 1u : 0u);

    // The items are gone for the sites too: the soldier's visit reaches nobody.
    WalkTo(built);
    WalkTo(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Clears, ManagerClearTest,
                         ::testing::Values(ClearCase{"KeepsTheHealthItem", true, {false}, true},
                                           ClearCase{"TwiceInARow", true, {false, false}, true},
                                           ClearCase{"RemovesTheHealthItem", true, {true}, false},
                                           ClearCase{"WithoutAHealthItem", false, {true}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Items whose site is at its last level keep their look through every refresh.
TEST_F(ManagerTest, TheRefreshLeavesFinishedSitesAlone) {
    Construction* site = MakeSite(Vec3(0.0f), {TypePlan{ConstructionType::First, {0, 10}}});
    Build(*site);
    manager->SetActivatedConstructions(sites);
    Tick();
    site->Upgrade();
    TickSeconds(1.6f);
    ZeButton* button = manager->UpgradeItems().front()->UpgradeZeButton();
    button->SetInteractable(false);
    Statistics::Coins = 1000;
    manager->UpdateInteractionUpgradeButtons();
    EXPECT_FALSE(button->Interactable());
}

// A manager without templates makes nothing and still answers every call.
TEST_F(ManagerTest, WithoutTemplatesMakesNothing) {
    auto* bare = scene.CreateObject("Bare")->AddComponent<InteractableItemsManager>();
    Construction* site = MakeSite(Vec3(0.0f));
    Build(*site);
    bare->SetCharacter(soldier);
    bare->SetNonActivatedConstructions(sites);
    bare->SetActivatedConstructions(sites);
    bare->UpdateInteractionUpgradeButtons();
    bare->Clear(true);
    EXPECT_FALSE(bare->HasHealthItem());
    EXPECT_EQ(bare->UpgradeItemsCount(), 0);
}

}  // namespace

namespace {

using LayoutTest = ItemsTestBase;

Platform::Vec2 PivotOf(const CanvasGroupBased& item) {
    return item.Object().GetComponent<Platform::UiRect>()->ScreenPosition();
}

// Two sites side by side put their items over each other: when the second shows, the first
// glides aside over a few frames instead of jumping, while the newcomer comes up in its place.
TEST_F(LayoutTest, AnItemGlidesAsideWhenAnotherComes) {
    MakeSite(Vec3(-1.4f, 0.0f, 0.0f));
    MakeSite(Vec3(1.4f, 0.0f, 0.0f));
    manager->SetNonActivatedConstructions(sites);
    const auto& items = manager->ActivationItems();
    ASSERT_EQ(items.size(), 2u);
    for (const auto& item : items) {
        item->Object().GetComponent<Platform::UiRect>()->SetSizeDelta({280.0f, 158.0f});
        item->Enable(false);
    }
    Tick();
    items[0]->Enable(true);
    Tick(5);
    const Platform::Vec2 alone = PivotOf(*items[0]);
    items[1]->Enable(true);
    Tick();
    const Platform::Vec2 firstFrame = PivotOf(*items[0]);
    const Platform::Vec2 newcomer = PivotOf(*items[1]);
    TickSeconds(1.0f);
    const Platform::Vec2 settled = PivotOf(*items[0]);
    const float way = glm::distance(alone, settled);
    EXPECT_GT(way, 50.0f) << "the items should have moved apart";
    EXPECT_GT(glm::distance(alone, firstFrame), 0.0f) << "the glide should start at once";
    EXPECT_LT(glm::distance(alone, firstFrame), way * 0.5f) << "the first item jumped";
    EXPECT_LT(glm::distance(newcomer, PivotOf(*items[1])), 0.5f) << "the newcomer should come up in its place";
    // Once the second is gone, the first glides back over its site.
    items[1]->Enable(false);
    TickSeconds(1.0f);
    EXPECT_LT(glm::distance(alone, PivotOf(*items[0])), 0.5f);
}

}  // namespace
