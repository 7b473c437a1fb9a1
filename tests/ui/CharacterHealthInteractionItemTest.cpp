#include "ItemsFixture.h"

using namespace ItemsTest;

namespace {

class HealthItemTest : public ItemsTestBase {
protected:
    HealthItemTest() {
        manager->SetCharacter(soldier);
        item = manager->HealthItem();
        item->OnEnableAll.Subscribe(this, &HealthItemTest::Item_OnEnableAll);
        Tick();
    }
    void Item_OnEnableAll(bool enabled) { shows.push_back(enabled); }

    CharacterHealthInteractionItem* item = nullptr;
    std::vector<bool> shows;
};

// A hit brings the item up once; the upper bar drops at once and the middle one follows over
// 0.35 s, so for a moment the gap shows what the hit took.
TEST_F(HealthItemTest, AHitShowsTheItemOnceAndDropsTheBars) {
    EXPECT_FALSE(item->IsShown());
    soldier->SetDamage(30);
    EXPECT_TRUE(item->IsShown());
    EXPECT_FLOAT_EQ(item->UpperLayerImage()->FillAmount(), 0.7f);
    EXPECT_FLOAT_EQ(item->MiddleLayerImage()->FillAmount(), 1.0f);
    TickSeconds(0.1f);
    EXPECT_GT(item->MiddleLayerImage()->FillAmount(), 0.7f);
    EXPECT_LT(item->MiddleLayerImage()->FillAmount(), 1.0f);
    TickSeconds(0.3f);
    EXPECT_FLOAT_EQ(item->MiddleLayerImage()->FillAmount(), 0.7f);

    soldier->SetDamage(20);
    EXPECT_EQ(shows, std::vector<bool>{true}) << "a hit while shown does not fade in again";
    EXPECT_FLOAT_EQ(item->UpperLayerImage()->FillAmount(), 0.5f);
}

TEST_F(HealthItemTest, AHitToZeroOrBelowEmptiesBothBars) {
    soldier->SetDamage(140);
    TickSeconds(0.4f);
    EXPECT_FLOAT_EQ(item->UpperLayerImage()->FillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(item->MiddleLayerImage()->FillAmount(), 0.0f);
}

// The item sits one metre beyond the soldier along the world's forward axis, lifted by the
// camera's up, and keeps there as he moves.
TEST_F(HealthItemTest, FollowsTheSoldier) {
    soldierObject->SetPosition(Vec3(2.0f, 0.0f, 3.0f));
    Tick();
    const Vec3 anchor = soldierObject->Position() + Vec3(0.0f, 0.0f, 1.0f) + camera->Object().Up();
    EXPECT_EQ(item->Object().GetComponent<Platform::UiRect>()->ScreenPosition(),
              camera->WorldToScreenPoint(anchor).position);
}

// Once the level ends the item is gone and the soldier's next hit reaches nobody.
TEST_F(HealthItemTest, AClearedItemHearsNoMoreHits) {
    manager->Clear(true);
    EXPECT_FALSE(manager->HasHealthItem());
    soldier->SetDamage(10);
    EXPECT_TRUE(shows.empty());
    Tick();
    EXPECT_EQ(container->Children().size(), 0u);
}

}  // namespace
