#include "ItemsFixture.h"

#include "platform/Tween.h"
#include "ui/ConstructionLearningArrowInWorld.h"

using namespace ItemsTest;

namespace {

class LearningItemsTest : public ItemsTestBase {
protected:
    template <class T>
    T& MakeItem(ConstructionLearnType marker, std::vector<TypePlan> types = {TypePlan{ConstructionType::First},
                                                                             TypePlan{ConstructionType::Second}}) {
        site = MakeMarkedSite(Vec3(0.0f), marker, std::move(types));
        manager->SetNonActivatedConstructions(sites);
        Tick();
        return dynamic_cast<T&>(*manager->ActivationItems().front());
    }
    Construction* site = nullptr;
};

// The first tutorial: the side buttons do nothing, the arrow is up whenever the item is, and the
// choose button builds the site's first type.
TEST_F(LearningItemsTest, FirstItemOnlyLetsTheFirstTypeBeBuilt) {
    auto& item = MakeItem<FirstLearningActivateInteractableItem>(ConstructionLearnType::First);
    EXPECT_TRUE(item.LearningArrow()->IsShown());
    WalkTo(site);
    EXPECT_TRUE(item.IsShown());
    EXPECT_EQ(item.LeftZeButton()->Image()->Tint(), ZeButton::DISABLED_TINT);
    EXPECT_EQ(item.RightZeButton()->Image()->Tint(), ZeButton::DISABLED_TINT);
    item.LeftZeButton()->Click();
    item.RightZeButton()->Click();
    EXPECT_EQ(item.CurrentConstructionType(), ConstructionType::First);
    EXPECT_EQ(item.CurrentTypeId(), 0);
    EXPECT_TRUE(item.LearningArrow()->IsShown());
    item.ChooseZeButton()->Click();
    EXPECT_FALSE(item.IsShown());
    TickSeconds(1.6f);
    EXPECT_TRUE(site->Activated());
    EXPECT_EQ(site->CurrentConstructionType(), ConstructionType::First);
}

// The second tutorial, step by step: the choose button works only while the second type was
// stepped to, and the arrows swap with it. Every fade in sets them again.
struct SecondCase {
    const char* name;
    ConstructionType listedFirst;
    int steps;
    bool chooseEnabled;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const SecondCase& c, std::ostream* os) { *os << c.name; }

class SecondItemTest : public LearningItemsTest, public ::testing::WithParamInterface<SecondCase> {};

TEST_P(SecondItemTest, TheChooseButtonWaitsForTheSecondType) {
    const SecondCase& c = GetParam();
    const ConstructionType other = c.listedFirst == ConstructionType::First ? ConstructionType::Second : ConstructionType::First;
    auto& item = MakeItem<SecondLearningActivateInteractableItem>(ConstructionLearnType::Second,
                                                                  {TypePlan{c.listedFirst}, TypePlan{other}});
    for (int i = 0; i < c.steps; ++i) item.RightZeButton()->Click();
    WalkTo(site);
    ASSERT_TRUE(item.IsShown());
    EXPECT_EQ(item.ChooseZeButton()->Interactable(), c.chooseEnabled);
    EXPECT_EQ(item.FirstLearningArrow()->IsShown(), !c.chooseEnabled);
    EXPECT_EQ(item.SecondLearningArrow()->IsShown(), c.chooseEnabled);

    // A fading hide changes neither the button nor the arrows.
    WalkTo(nullptr);
    EXPECT_EQ(item.ChooseZeButton()->Interactable(), c.chooseEnabled);
    EXPECT_EQ(item.SecondLearningArrow()->IsShown(), c.chooseEnabled);

    WalkTo(site);
    item.ChooseZeButton()->Click();
    TickSeconds(1.6f);
    EXPECT_EQ(site->Activated(), c.chooseEnabled);
}

INSTANTIATE_TEST_SUITE_P(Steps, SecondItemTest,
                         ::testing::Values(SecondCase{"NoStep", ConstructionType::First, 0, false},
                                           SecondCase{"OneStep", ConstructionType::First, 1, true},
                                           SecondCase{"TwoSteps", ConstructionType::First, 2, false},
                                           SecondCase{"SecondListedFirstNoStep", ConstructionType::Second, 0, false},
                                           SecondCase{"SecondListedFirstOneStep", ConstructionType::Second, 1, false},
                                           SecondCase{"SecondListedFirstTwoSteps", ConstructionType::Second, 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps swap the arrows while the item is up, not only at its next fade in.
TEST_F(LearningItemsTest, SecondItemSwapsTheArrowsWhileShown) {
    auto& item = MakeItem<SecondLearningActivateInteractableItem>(ConstructionLearnType::Second);
    WalkTo(site);
    TickSeconds(0.4f);
    item.LeftZeButton()->Click();
    EXPECT_TRUE(item.ChooseZeButton()->Interactable());
    EXPECT_FALSE(item.FirstLearningArrow()->IsShown());
    EXPECT_TRUE(item.SecondLearningArrow()->IsShown());
    // Each arrow fades over 0.35 s.
    TickSeconds(0.2f);
    EXPECT_GT(item.SecondLearningArrow()->CanvasGroup()->Opacity(), 0.0f);
    EXPECT_LT(item.SecondLearningArrow()->CanvasGroup()->Opacity(), 1.0f);
    EXPECT_GT(item.FirstLearningArrow()->CanvasGroup()->Opacity(), 0.0f);
    EXPECT_LT(item.FirstLearningArrow()->CanvasGroup()->Opacity(), 1.0f);
    TickSeconds(0.16f);
    EXPECT_EQ(item.SecondLearningArrow()->CanvasGroup()->Opacity(), 1.0f);
    EXPECT_EQ(item.FirstLearningArrow()->CanvasGroup()->Opacity(), 0.0f);
    item.LeftZeButton()->Click();
    EXPECT_FALSE(item.ChooseZeButton()->Interactable());
    EXPECT_TRUE(item.FirstLearningArrow()->IsShown());
    EXPECT_FALSE(item.SecondLearningArrow()->IsShown());
}

// --- the arrow in the world over a tutorial site ---

class WorldArrowTest : public ItemsTestBase {
protected:
    ConstructionLearningArrowInWorld& MakeArrow(Construction* over) {
        SceneObject* o = scene.CreateObject("World Arrow");
        auto* arrow = o->AddComponent<ConstructionLearningArrowInWorld>();
        arrow->SetConstruction(over);
        return *arrow;
    }
    float Scale(const ConstructionLearningArrowInWorld& arrow) const { return arrow.Object().LocalScale().x; }
};

// Invisible at first, it grows after one second over 0.35 s.
TEST_F(WorldArrowTest, GrowsOneSecondAfterItsFirstFrame) {
    auto& arrow = MakeArrow(MakeSite(Vec3(0.0f)));
    Tick();
    EXPECT_EQ(Scale(arrow), 0.0f);
    TickSeconds(0.96f);
    EXPECT_EQ(Scale(arrow), 0.0f);
    TickSeconds(0.2f);
    EXPECT_GT(Scale(arrow), 0.0f);
    EXPECT_LT(Scale(arrow), 1.0f);
    TickSeconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(arrow), 1.0f);
}

// An entry within the first second does not stop the grow; the next leaving and entering bring
// the arrow back in step with the soldier.
TEST_F(WorldArrowTest, AnEarlyEntryDoesNotStopTheGrow) {
    Construction* site = MakeSite(Vec3(0.0f));
    auto& arrow = MakeArrow(site);
    Tick();
    WalkTo(site);
    TickSeconds(1.5f);
    EXPECT_FLOAT_EQ(Scale(arrow), 1.0f);
    WalkTo(nullptr);
    WalkTo(site);
    TickSeconds(0.4f);
    EXPECT_FLOAT_EQ(Scale(arrow), 0.0f);
    WalkTo(nullptr);
    TickSeconds(0.4f);
    EXPECT_FLOAT_EQ(Scale(arrow), 1.0f);
}

// The end of the first build shrinks it for good.
TEST_F(WorldArrowTest, TheFirstBuildShrinksItForGood) {
    Construction* site = MakeSite(Vec3(0.0f));
    auto& arrow = MakeArrow(site);
    TickSeconds(1.5f);
    WalkTo(site);
    site->Activate(ConstructionType::First);
    TickSeconds(1.6f);
    WalkTo(nullptr);
    TickSeconds(0.4f);
    EXPECT_FLOAT_EQ(Scale(arrow), 0.0f);
}

TEST_F(WorldArrowTest, WithoutASiteStaysInvisible) {
    auto& arrow = MakeArrow(nullptr);
    TickSeconds(2.0f);
    EXPECT_EQ(Scale(arrow), 0.0f);
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

}  // namespace
