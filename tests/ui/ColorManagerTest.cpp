#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "progress/RandomNoRepeate.h"
#include "platform/RunState.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/ColorManager.h"

using namespace Gameplay;

namespace {

constexpr float FRAME = 0.05f;

std::vector<ColorSet> Sets(int count) {
    std::vector<ColorSet> sets;
    for (int i = 0; i < count; ++i) sets.push_back({Platform::Material(Platform::Color{0.1f * i, 0, 0, 1})});
    return sets;
}

class ColorManagerTest : public ::testing::Test {
protected:
    ColorManagerTest() {
        Platform::Services::InstallForTests();
        Platform::RunStatics::ResetAll();
    }
    ~ColorManagerTest() override { Platform::RunStatics::ResetAll(); }
    /// A manager with `count` sets, after its first frame (its first pick).
    ColorManager* Make(int count, bool force = false, int number = 0) {
        ColorManager* m = scene.CreateObject("Color Sets")->AddComponent<ColorManager>();
        m->SetColorSets(Sets(count));
        m->SetForce(force, number);
        scene.Tick(FRAME);
        return m;
    }
    std::vector<int> Picks(ColorManager* m, int more) {
        std::vector<int> picks{m->CurrentColorSet()};
        for (int i = 0; i < more; ++i) {
            m->ChangeColorSet();
            picks.push_back(m->CurrentColorSet());
        }
        return picks;
    }

    Platform::Scene scene;
};

TEST_F(ColorManagerTest, ThreeSetsComeAsAPermutationBeforeAnyRepeats) {
    ColorManager* m = Make(3);
    EXPECT_EQ(ColorManager::Instance(), m);
    for (int cycle = 0; cycle < 4; ++cycle) {
        std::vector<int> picks = Picks(m, 2);
        std::sort(picks.begin(), picks.end());
        EXPECT_EQ(picks, (std::vector<int>{0, 1, 2}));
        m->ChangeColorSet();  // the next cycle's first pick
    }
    ASSERT_NE(m->ColorSet(), nullptr);
}

// Forced inside the list: always that set. Forced outside it (beyond the end or negative):
// forcing goes off on the first pick and stays off.
TEST_F(ColorManagerTest, ForcedSets) {
    struct Case {
        int number;
        bool staysForced;
    };
    for (const Case& c : {Case{1, true}, Case{5, false}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.number);
        Platform::RunStatics::ResetAll();
        ColorManager* m = Make(3, true, c.number);
        EXPECT_EQ(ColorManager::Instance(), m);
        std::vector<int> picks = Picks(m, 5);
        EXPECT_EQ(m->ForceColorSet(), c.staysForced);
        for (int p : picks) {
            EXPECT_GE(p, 0);
            EXPECT_LT(p, 3);
            if (c.staysForced) {
                EXPECT_EQ(p, c.number);
            }
        }
        if (!c.staysForced) {  // random from then on: the first three are a permutation
            std::vector<int> first(picks.begin(), picks.begin() + 3);
            std::sort(first.begin(), first.end());
            EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
        }
        EXPECT_NE(m->ColorSet(), nullptr);
        scene.Destroy(&m->Object());
        scene.Tick(FRAME);
    }
}

// The forced pick still draws from the pool: once forcing ends, the cycle carries on where it was.
TEST_F(ColorManagerTest, ForcingUsesUpTheRandomPool) {
    ColorManager* forced = Make(3, true, 1);  // first pick drew one index
    forced->ChangeColorSet();                  // and a second
    forced->SetForce(true, 7);                 // now out of range: forcing ends on this pick
    forced->ChangeColorSet();
    const int third = forced->CurrentColorSet();
    // A fresh manager with the same random stream draws the same three indices.
    Platform::RunStatics::ResetAll();
    Platform::Services::InstallForTests();
    Platform::Scene other;
    ColorManager* plain = other.CreateObject("Color Sets")->AddComponent<ColorManager>();
    plain->SetColorSets(Sets(3));
    other.Tick(FRAME);
    plain->ChangeColorSet();
    plain->ChangeColorSet();
    EXPECT_EQ(plain->CurrentColorSet(), third);
}

TEST_F(ColorManagerTest, NoSetsChangeNothing) {
    ColorManager* m = Make(0, true, 2);
    m->ChangeColorSet();
    EXPECT_EQ(m->CurrentColorSet(), 0);
    EXPECT_EQ(m->ColorSet(), nullptr);
    EXPECT_TRUE(m->ForceColorSet());
}

TEST_F(ColorManagerTest, ASecondManagerRemovesItsOwnObject) {
    ColorManager* first = Make(2);
    Platform::SceneObject* second = scene.CreateObject("Second");
    second->AddComponent<ColorManager>();
    EXPECT_EQ(ColorManager::Instance(), first);
    const Platform::Ref<Platform::SceneObject> gone(second);
    scene.Tick(FRAME);
    EXPECT_FALSE(gone);
    // Once the first is destroyed, a new manager takes its place.
    scene.Destroy(&first->Object());
    scene.Tick(FRAME);
    ColorManager* third = scene.CreateObject("Third")->AddComponent<ColorManager>();
    EXPECT_EQ(ColorManager::Instance(), third);
}

// A picker with nothing to hand out answers -1 and never reads outside its pool.
TEST(RandomNoRepeateTest, EmptyOrNegativeCountsHandOutNothing) {
    Platform::Services::InstallForTests();
    for (int count : {0, -1, -40}) {
        RandomNoRepeate picker;
        picker.SetCount(count);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(picker.GetAvailable(), -1) << count;
    }
    RandomNoRepeate fresh;  // never sized
    EXPECT_EQ(fresh.GetAvailable(), -1);
}

}  // namespace
