// What the flow holds is destroyed at every point of its life: the current level under the level
// manager and the controller, the spawners under the wave handler, and the barrels and barriers
// under their zone; before their first frame, while the zone's routines and the portals run,
// inside an event raise and at the end of a frame. Every call on the holders afterwards stays
// safe. Run under the sanitizers (make test-sanitize) a dangling use is a report.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "FlowFixture.h"
#include "platform/Ref.h"

using namespace FlowTest;

namespace {

enum class Moment { BeforeItsFirstFrame, InTheFight, InsideTheLoadedEvent, AtTheEndOfAFrame };

struct Case {
    const char* name;
    Moment moment;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Zone 0: 2 sites, 1 to build, 3 enemies, a barrel and a barrier; zone 1 the same.
LevelPlan WithBarrels(std::string name) {
    LevelPlan plan;
    plan.name = std::move(name);
    plan.zones = {ZonePlan{2, 1, 3, 1, 1}, ZonePlan{2, 1, 3, 1, 1}};
    return plan;
}

class DanglingFlowTest : public ::testing::TestWithParam<Case>, public FlowTestBase {
protected:
    DanglingFlowTest() {
        main = std::make_unique<MainScene>(
            scene, std::vector<Platform::TemplateRef>{MakeLevel(WithBarrels("Level 0")), MakeLevel(WithBarrels("Level 1"))});
    }
    // Reaches the chosen moment, then runs `destroy` there.
    void At(Moment moment, const std::function<void()>& destroy) {
        switch (moment) {
            case Moment::BeforeItsFirstFrame:
                Tick();  // the controller's first frame loads the level; it has not run a frame yet
                destroy();
                Tick();
                break;
            case Moment::InTheFight:
                Tick(2);
                if (Level* l = main->manager->CurrentLevel()) {
                    BuildTurrets(*l, 0);
                    ReleaseEnemies(*l);
                }
                Tick(3);
                destroy();
                Tick();
                break;
            case Moment::InsideTheLoadedEvent: {
                const auto inside = Platform::Delegate<>::FromFunction([&] { destroy(); });
                main->manager->OnLevelLoaded.Add(inside);
                Tick(2);
                main->manager->OnLevelLoaded.Remove(inside);
                Tick();
                break;
            }
            case Moment::AtTheEndOfAFrame:
                Tick(2);
                destroy();
                Tick();
                break;
        }
    }
    // The rest of a game on whatever is left: a fight, the keys, restarts and loads.
    void PlayOn() {
        for (int i = 0; i < 3; ++i) {
            if (Level* l = main->manager->CurrentLevel()) {
                BuildTurrets(*l, 0);
                KillEnemies(*l);
            }
            Tick(30);
        }
        Press(Platform::Key::Backspace);
        Tick(120);
        Press(Platform::Key::Space);
        Tick(120);
        main->manager->RestartLevel();
        Tick(10);
        main->manager->ChangeLevel();
        Tick(10);
        main->manager->LoadLevel();
        Tick(10);
        if (Level* l = main->manager->CurrentLevel()) {
            BuildTurrets(*l, 0);
            ClearZone(*l);
        }
        Tick(60);
    }

    std::unique_ptr<MainScene> main;
};

TEST_P(DanglingFlowTest, TheCurrentLevelDestroyedLeavesTheManagerAndControllerSafe) {
    Platform::Ref<Level> held;
    At(GetParam().moment, [&] {
        Level* l = main->manager->CurrentLevel();
        ASSERT_NE(l, nullptr);
        held = Platform::Ref<Level>(l);
        scene.Destroy(&l->Object());
    });
    EXPECT_FALSE(held);
    EXPECT_EQ(main->manager->CurrentLevel(), nullptr);
    PlayOn();
    EXPECT_NE(main->manager->CurrentLevel(), nullptr) << "a load after the loss makes a new level";
    EXPECT_GT(scene.GetTime().time, 5.0) << "game time ran";
}

TEST_P(DanglingFlowTest, SpawnersDestroyedLeaveTheWaveHandlerSafe) {
    std::vector<Platform::Ref<EnemySpawner>> held;
    At(GetParam().moment, [&] {
        Level* l = main->manager->CurrentLevel();
        ASSERT_NE(l, nullptr);
        for (EnemySpawner* s : l->Object().GetComponentsInChildren<EnemySpawner>()) {
            held.emplace_back(s);
            scene.Destroy(&s->Object());
        }
    });
    for (const auto& s : held) EXPECT_FALSE(s);
    PlayOn();
}

TEST_P(DanglingFlowTest, BarrelsAndBarriersDestroyedLeaveTheirZonesSafe) {
    std::vector<Platform::Ref<Platform::SceneObject>> held;
    At(GetParam().moment, [&] {
        Level* l = main->manager->CurrentLevel();
        ASSERT_NE(l, nullptr);
        for (int z = 0; z < 2; ++z)
            for (const char* name : {"/Barrel 0", "/Barrier 0"})
                if (Platform::SceneObject* o = l->Object().Find("Zone " + std::to_string(z) + name)) {
                    held.emplace_back(o);
                    scene.Destroy(o);
                }
    });
    EXPECT_EQ(held.size(), 4u);
    for (const auto& o : held) EXPECT_FALSE(o);
    PlayOn();
}

INSTANTIATE_TEST_SUITE_P(Moments, DanglingFlowTest,
                         ::testing::Values(Case{"BeforeItsFirstFrame", Moment::BeforeItsFirstFrame},
                                           Case{"InTheFight", Moment::InTheFight},
                                           Case{"InsideTheLoadedEvent", Moment::InsideTheLoadedEvent},
                                           Case{"AtTheEndOfAFrame", Moment::AtTheEndOfAFrame}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
