#include <gtest/gtest.h>

#include <ostream>

#include "FlowFixture.h"
#include "flow/DirectionArrowInWorld.h"
#include "flow/LearningLevel.h"
#include "platform/Collider.h"
#include "platform/Joystick.h"
#include "platform/Tween.h"

using namespace FlowTest;

namespace {

class LearningLevelTest : public ::testing::Test, public FlowTestBase {
protected:
    /// Instantiates a tutorial of `zones`, gives zone i `zoneArrows[i]` direction arrows and the
    /// level `finishArrows` finish arrows, and runs its first frame. Returns the tutorial level, or
    /// null for a plain one (then `level` holds it).
    LearningLevel* Make(std::vector<ZonePlan> zones, std::vector<int> zoneArrows, int finishArrows,
                        bool tutorial = true) {
        LevelPlan plan;
        plan.zones = std::move(zones);
        if (tutorial) plan.makeLevel = [](SceneObject& root) -> Level* { return root.AddComponent<LearningLevel>(); };
        templ = MakeLevel(std::move(plan));
        SceneObject* root = scene.Instantiate(*templ);
        level = root->GetComponent<Level>();
        for (std::size_t z = 0; z < zoneArrows.size(); ++z)
            for (int i = 0; i < zoneArrows[z]; ++i)
                ZoneOf(*level, static_cast<int>(z))->DirectionArrows.emplace_back(Arrow(root, "Zone Arrow"));
        std::vector<DirectionArrowInWorld*> finish;
        for (int i = 0; i < finishArrows; ++i) finish.push_back(Arrow(root, "Finish Arrow"));
        if (auto* learning = dynamic_cast<LearningLevel*>(level)) learning->SetFinishDirectionArrows(finish);
        finishArrowsMade = finish;
        recorder.Attach(*level);
        Tick();
        return dynamic_cast<LearningLevel*>(level);
    }
    DirectionArrowInWorld* Arrow(SceneObject* root, const std::string& name) {
        return scene.CreateObject(name, root)->AddComponent<DirectionArrowInWorld>();
    }
    /// Scales of a zone's arrows once their pops are over.
    std::vector<float> ZoneArrowScales(int zone) {
        Settle();
        std::vector<float> out;
        for (const auto& arrow : ZoneOf(*level, zone)->DirectionArrows) out.push_back(arrow->Object().LocalScale().x);
        return out;
    }
    std::vector<float> FinishArrowScales() {
        Settle();
        std::vector<float> out;
        for (const auto* arrow : finishArrowsMade) out.push_back(arrow->Object().LocalScale().x);
        return out;
    }
    void Settle() { Tick(static_cast<int>(0.4f / FRAME)); }

    Platform::TemplateRef templ;
    Level* level = nullptr;
    std::vector<DirectionArrowInWorld*> finishArrowsMade;
    LevelRecorder recorder;
};

using Scales = std::vector<float>;

// A barrel zone's arrows are up from the start of its barrel phase until its barrel explodes.
TEST_F(LearningLevelTest, ABarrelPhaseShowsTheZonesArrowsUntilTheBarrelExplodes) {
    LearningLevel& tutorial = *Make({ZonePlan{2, 1, 2, 1, 1}, ZonePlan{}}, {2, 1}, 0);
    EXPECT_EQ(ZoneArrowScales(0), (Scales{0.0f, 0.0f}));
    BuildTurrets(tutorial, 0);
    KillEnemies(tutorial);
    EXPECT_EQ(ZoneArrowScales(0), (Scales{1.0f, 1.0f}));
    EXPECT_EQ(ZoneArrowScales(1), (Scales{0.0f}));
    BarrelOf(tutorial, 0, 0)->Destroy();
    EXPECT_EQ(ZoneArrowScales(0), (Scales{0.0f, 0.0f}));
    EXPECT_EQ(tutorial.CurrentZoneNumber(), 1);
    EXPECT_EQ(ZoneArrowScales(1), (Scales{0.0f}));
}

// Which zone's arrows come up when a zone's fight ends: the current zone afterwards, only if it
// has barrels, barriers and arrows.
struct ArrowsCase {
    const char* name;
    std::vector<ZonePlan> zones;
    std::vector<int> arrows;
    Scales zone0;
    Scales zone1;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const ArrowsCase& c, std::ostream* os) { *os << c.name; }

class LearningArrowsTest : public LearningLevelTest, public ::testing::WithParamInterface<ArrowsCase> {};

TEST_P(LearningArrowsTest, TheCurrentBarrelZoneShowsItsArrows) {
    const ArrowsCase& c = GetParam();
    LearningLevel& tutorial = *Make(c.zones, c.arrows, 0);
    BuildTurrets(tutorial, 0);
    KillEnemies(tutorial);
    EXPECT_EQ(ZoneArrowScales(0), c.zone0);
    EXPECT_EQ(ZoneArrowScales(1), c.zone1);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, LearningArrowsTest,
    ::testing::Values(
        ArrowsCase{"BarrelZoneWithoutArrows", {ZonePlan{2, 1, 2, 1, 1}, ZonePlan{}}, {0, 1}, {}, {0.0f}},
        ArrowsCase{"ArrowsWithoutBarriers", {ZonePlan{2, 1, 2, 1, 0}, ZonePlan{}}, {1, 1}, {0.0f}, {0.0f}},
        // Left without a barrel phase, the level moves on and the next zone is a barrel zone.
        ArrowsCase{"NextZoneIsABarrelZone", {ZonePlan{}, ZonePlan{2, 1, 2, 1, 1}}, {1, 2}, {0.0f}, {1.0f, 1.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The finish arrows come up once the finish opens (after the level announced it) and go once
// the soldier reaches it (after the level announced that too); nothing looks past the last zone.
TEST_F(LearningLevelTest, FinishArrowsShowTheWayWhileTheFinishIsOpen) {
    LearningLevel& tutorial = *Make({ZonePlan{}}, {0}, 2);
    std::size_t tweensAtWaiting = 0;
    std::size_t tweensAtCompleted = 0;
    tutorial.OnLevelWaitingForCompletion.Add(
        Platform::Delegate<>::FromFunction([&] { tweensAtWaiting = scene.Tweens().Count(); }));
    tutorial.OnLevelCompleted.Add(Platform::Delegate<>::FromFunction([&] { tweensAtCompleted = scene.Tweens().Count(); }));

    BuildTurrets(tutorial, 0);
    KillEnemies(tutorial);
    EXPECT_EQ(scene.Tweens().Count(), tweensAtWaiting + 2) << "both arrows start after the announcement";
    EXPECT_EQ(FinishArrowScales(), (Scales{1.0f, 1.0f}));
    EXPECT_EQ(tutorial.CurrentZoneNumber(), tutorial.ZonesCount());

    EnterFinish(tutorial);
    EXPECT_EQ(scene.Tweens().Count(), tweensAtCompleted + 2) << "both arrows start after the announcement";
    EXPECT_EQ(FinishArrowScales(), (Scales{0.0f, 0.0f}));
}

// Without arrows the tutorial plays exactly like a plain level.
TEST_F(LearningLevelTest, WithoutArrowsPlaysLikeAPlainLevel) {
    auto play = [this](bool tutorial) {
        Make({ZonePlan{2, 1, 2, 1, 1}, ZonePlan{}}, {}, 0, tutorial);
        BuildTurrets(*level, 0);
        KillEnemies(*level);
        BarrelOf(*level, 0, 0)->Destroy();
        BuildTurrets(*level, 1);
        KillEnemies(*level);
        EnterFinish(*level);
        std::vector<std::string> events = recorder.events;
        recorder.events.clear();
        scene.Destroy(&level->Object());
        Tick();
        return events;
    };
    const auto plain = play(false);
    EXPECT_EQ(play(true), plain);
    EXPECT_EQ(plain.back(), "Completed");
}

// An arrow shown and hidden 0.1 s later ends hidden: the later pop decides.
TEST_F(LearningLevelTest, AnArrowHiddenSoonAfterShowingEndsHidden) {
    DirectionArrowInWorld* arrow = scene.CreateObject("Arrow")->AddComponent<DirectionArrowInWorld>();
    Tick();
    EXPECT_EQ(arrow->Object().LocalScale().x, 0.0f);
    arrow->Enable(true);
    Tick(5);
    EXPECT_GT(arrow->Object().LocalScale().x, 0.0f);
    arrow->Enable(false);
    Tick(20);
    EXPECT_FLOAT_EQ(arrow->Object().LocalScale().x, 0.0f);
}

}  // namespace

namespace {

// The tutorial's hint walks the player through the game: each lesson shows until the player has
// done it, and the barrel phase and the finish say what to do next.
TEST_F(LearningLevelTest, ItsHintTeachesOneStepAtATime) {
    LearningLevel& tutorial = *Make({ZonePlan{2, 1, 2, 1, 1}, ZonePlan{}}, {0, 0}, 0);
    EXPECT_EQ(tutorial.Hint(), "DRAG ANYWHERE TO MOVE");
    Tick(30);
    EXPECT_EQ(tutorial.Hint(), "DRAG ANYWHERE TO MOVE");  // standing, he has learnt nothing yet

    auto* stick = scene.CreateObject("Stick")->AddComponent<Platform::Joystick>();
    tutorial.Character()->Setup(stick);
    stick->SetDirection({0, 0, 1});
    Tick();
    EXPECT_EQ(tutorial.Hint(), "WALK ONTO THE DISC");
    stick->SetDirection({0, 0, 0});

    // He reaches a site: its trigger volume takes him in.
    Construction* site = SiteOf(tutorial, 0, 0);
    auto* volume = site->Object().AddComponent<Platform::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(1.5f);
    tutorial.Character()->Object().SetPosition(site->Object().Position());
    Tick(3);
    ASSERT_TRUE(site->Entered());
    EXPECT_EQ(tutorial.Hint(), "");

    BuildTurrets(tutorial, 0);
    Tick();
    EXPECT_EQ(tutorial.Hint(), "STAND STILL TO SHOOT");
    KillEnemies(tutorial);
    Tick();
    EXPECT_EQ(tutorial.Hint(), "SHOOT THE BARREL TO OPEN THE WAY");
    BarrelOf(tutorial, 0, 0)->Destroy();
    Tick();
    EXPECT_EQ(tutorial.Hint(), "");

    BuildTurrets(tutorial, 1);
    KillEnemies(tutorial);
    EXPECT_EQ(tutorial.Hint(), "GET TO THE HELICOPTER");
    EnterFinish(tutorial);
    EXPECT_EQ(tutorial.Hint(), "");
    EXPECT_EQ(tutorial.CurrentLesson(), LearningLevel::Lesson::Rest);
}

}  // namespace
