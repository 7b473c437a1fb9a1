/*
 * Plays single levels built from small plans and checks the events, soldier state and scene
 * objects they go through from the first frame to a win or a loss. A zone runs in a set order: its
 * turrets are built, its enemies are released and killed, its barrels are shot if barriers shut
 * the way, and then the next zone or the finish opens. The helpers follow that order, and a
 * recorder, attached before the first tick where Loaded is to be caught, turns the level's events
 * into a list of words to compare.
 */
#include <gtest/gtest.h>

#include <limits>

#include "FlowFixture.h"

using namespace FlowTest;

namespace {

using Lines = std::vector<std::string>;

/// A tutorial-like level: every override notes that it ran, then does what the level does.
class NotingLevel : public Level {
public:
    Lines overrides;

protected:
    // The note is taken before the base runs, because the base may call further overrides; the
    // list then shows the caller ahead of what it called, as in BarrelDestroyed before
    // CheckNextZone.
    void EnemySpawnHandler_OnEnemiesAllKilled() override {
        overrides.push_back("EnemiesAllKilled");
        Level::EnemySpawnHandler_OnEnemiesAllKilled();
    }
    void Barrel_OnDestroyed() override {
        overrides.push_back("BarrelDestroyed");
        Level::Barrel_OnDestroyed();
    }
    void CheckNextZone() override {
        overrides.push_back("CheckNextZone");
        Level::CheckNextZone();
    }
    void FinishTrigger_OnEnter() override {
        overrides.push_back("FinishEnter");
        Level::FinishTrigger_OnEnter();
    }
    void MoveCharacterToHelicopter() override {
        overrides.push_back("MoveToHelicopter");
        Level::MoveCharacterToHelicopter();
    }
    void ConstructionsHandler_OnAllConstructionsBuilt() override {
        overrides.push_back("AllBuilt");
        Level::ConstructionsHandler_OnAllConstructionsBuilt();
    }
    void Character_OnKilled() override {
        overrides.push_back("Killed");
        Level::Character_OnKilled();
    }
};

class LevelTest : public ::testing::Test, public FlowTestBase {
protected:
    /// Instantiates the level and runs its first frame.
    Level& Make(LevelPlan plan) {
        // Kept in the fixture so that the template outlives this call, along with the level made
        // from it.
        templ = MakeLevel(std::move(plan));
        SceneObject* root = scene.Instantiate(*templ);
        current = root->GetComponent<Level>();
        recorder.Attach(*current);
        Tick();
        return *current;
    }
    Platform::TemplateRef templ;
    Level* current = nullptr;
    LevelRecorder recorder;
};

TEST_F(LevelTest, FirstFrameSetsUpZoneZeroAndAnnouncesTheLoad) {
    LevelPlan plan;
    // The numbers stand for sites, sites to build, enemies, barrels and barriers: zone 0 has three
    // sites of which two are to be built, and both zones together have 4 + 5 = 9 enemies.
    plan.zones = {ZonePlan{3, 2, 4, 0, 0}, ZonePlan{1, 1, 5, 0, 0}};
    Level& level = Make(plan);
    EXPECT_EQ(recorder.events, (Lines{"Loaded"}));
    EXPECT_EQ(level.CurrentZoneNumber(), 0);
    EXPECT_EQ(level.Constructions().size(), 3u);
    EXPECT_EQ(level.AvailableConstructionsCount(), 2);
    EXPECT_EQ(level.GetTotalEnemiesCount(), 9);
    EXPECT_FALSE(level.Character()->AllowAttack);
}

TEST_F(LevelTest, BuildPhaseEndsWithTheWavesAndTheSoldierMayShoot) {
    Level& level = Make(LevelPlan{});
    BuildTurrets(level, 0);
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started"}));
    EXPECT_TRUE(services.log->Contains("All constructions built"));
    EXPECT_TRUE(level.Character()->AllowAttack);
    ReleaseEnemies(level);
    EXPECT_EQ(level.EnemiesHandler()->Enemies().size(), 2u);
}

TEST_F(LevelTest, AOneZoneLevelGoesStraightToWaitingForCompletion) {
    Level& level = Make(LevelPlan{});
    BuildTurrets(level, 0);
    KillEnemies(level);
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started", "Waiting"}));
    // The zone number runs one past the last index when the zones are used up, so there are no
    // sites left to list or build, while the enemy total still covers the whole level.
    EXPECT_EQ(level.CurrentZoneNumber(), 1);
    EXPECT_TRUE(level.Constructions().empty());
    EXPECT_EQ(level.AvailableConstructionsCount(), 0);
    EXPECT_EQ(level.GetTotalEnemiesCount(), 2);
    SceneObject* indicator = level.Object().Find("FinishIndicator");
    // At 0.02 s a frame this is 0.6 s, enough for the marker to reach full size.
    Tick(30);
    EXPECT_EQ(indicator->LocalScale(), Vec3(1.0f));
}

TEST_F(LevelTest, AZoneWithoutBothBarrelsAndBarriersHasNoBarrelPhase) {
    // One zone has two barrels and no barrier, the other two barriers and no barrel; either way
    // there is nothing to shoot open, so clearing the enemies completes the zone directly.
    const std::vector<ZonePlan> zones = {ZonePlan{2, 1, 1, 2, 0}, ZonePlan{2, 1, 1, 0, 2}};
    for (const ZonePlan& zone : zones) {
        FlowTestBase fresh;
        Scene local;
        LevelPlan plan;
        plan.zones = {zone, ZonePlan{}};
        const Platform::TemplateRef t = MakeLevel(plan);
        Level& level = *local.Instantiate(*t)->GetComponent<Level>();
        LevelRecorder rec;
        rec.Attach(level);
        local.Tick(FRAME);
        BuildTurrets(level, 0);
        KillEnemies(level);
        EXPECT_EQ(rec.events, (Lines{"Loaded", "Wave1", "Started", "ZoneCompleted"}));
        EXPECT_EQ(level.CurrentZoneNumber(), 1);
        for (int b = 0; b < zone.barrels; ++b) EXPECT_FALSE(BarrelOf(level, 0, b)->Activated());
        EXPECT_FALSE(level.Character()->IsBarrelAttackRequired());
    }
}

TEST_F(LevelTest, TwoBarrelsClearTheZoneTwiceAndOneExplosionTakesBothAndChangesTheZoneOnce) {
    LevelPlan plan;
    plan.zones = {ZonePlan{2, 1, 1, 2, 1}, ZonePlan{}};
    Level& level = Make(plan);
    BuildTurrets(level, 0);
    KillEnemies(level);
    // Cleared comes once per barrel, so twice here, and the zone number stays at 0 until the
    // barrels are gone.
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started", "Cleared", "Cleared"}));
    EXPECT_EQ(level.CurrentZoneNumber(), 0);
    Barrel* first = BarrelOf(level, 0, 0);
    Barrel* second = BarrelOf(level, 0, 1);
    EXPECT_TRUE(first->Activated() && first->IsHighlighting());
    EXPECT_TRUE(second->Activated() && second->IsHighlighting());
    EXPECT_TRUE(level.Character()->IsBarrelAttackRequired());
    EXPECT_TRUE(level.Constructions().empty());  // the zone's sites were closed

    // Only the second barrel is hit; its explosion takes the first. Both are destroyed, yet the
    // zone may change just once, as a second change would carry the level past zone 1.
    second->SetDamage(1000);
    EXPECT_TRUE(first->Destroyed());
    EXPECT_TRUE(second->Destroyed());
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started", "Cleared", "Cleared", "ZoneCompleted"}));
    EXPECT_EQ(level.CurrentZoneNumber(), 1);
    EXPECT_FALSE(level.Character()->IsBarrelAttackRequired());
    EXPECT_FALSE(level.Character()->AllowAttack);

    // Held as a Ref because the barrier is destroyed during the ticks below, and the Ref then
    // reads false.
    const Platform::Ref<SceneObject> barrier(level.Object().Find("Zone 0/Barrier 0"));
    Tick(20);  // 0.4 s: shrunk away, but still there
    ASSERT_TRUE(barrier);
    EXPECT_EQ(barrier->LocalScale(), Vec3(0.0f));
    Tick(10);
    EXPECT_FALSE(barrier);
}

// While the barriers are shut the level says how to open them; a level without a barrel phase
// never needs to.
TEST_F(LevelTest, ABarrelPhaseHintsToShootTheBarrelForAsLongAsTheWayIsShut) {
    for (const int barrels : {1, 0}) {
        FlowTestBase fresh;
        Scene local;
        LevelPlan plan;
        plan.zones = {ZonePlan{2, 1, 1, barrels, 1}, ZonePlan{}};
        const Platform::TemplateRef t = MakeLevel(plan);
        Level& level = *local.Instantiate(*t)->GetComponent<Level>();
        Lines hints;
        const auto listener = Platform::Delegate<>::FromFunction([&] { hints.push_back(level.Hint()); });
        // Added before the first frame, so a level without barrels is watched from its start.
        level.OnHintChanged.Add(listener);
        local.Tick(FRAME);
        BuildTurrets(level, 0);
        KillEnemies(level);
        if (barrels == 0) {
            EXPECT_TRUE(hints.empty());
            continue;
        }
        EXPECT_EQ(hints, (Lines{"SHOOT THE BARREL TO OPEN THE WAY"}));
        BarrelOf(level, 0, 0)->Destroy();
        EXPECT_EQ(hints, (Lines{"SHOOT THE BARREL TO OPEN THE WAY", ""}));
        level.OnHintChanged.Remove(listener);
    }
}

TEST_F(LevelTest, TheFinishCountsOnlyOnceItIsOpen) {
    Level& level = Make(LevelPlan{});
    // Entering during the build phase and again during the fight leaves no trace; the finish
    // starts to count when Waiting is raised.
    EnterFinish(level);
    BuildTurrets(level, 0);
    EnterFinish(level);
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started"}));
    KillEnemies(level);
    Tick(30);  // the finish marker has grown
    EnterFinish(level);
    EnterFinish(level);  // the finish no longer listens
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started", "Waiting", "Completed"}));
    EXPECT_TRUE(level.Character()->HasWon());
    SceneObject* indicator = level.Object().Find("FinishIndicator");
    Tick(10);  // 0.2 s: halfway through the shrink
    EXPECT_GT(indicator->LocalScale().x, 0.0f);
    EXPECT_LT(indicator->LocalScale().x, 1.0f);
    Tick(10);
    EXPECT_EQ(indicator->LocalScale(), Vec3(0.0f));
}

TEST_F(LevelTest, WithoutAHelicopterTheSoldierStaysAtTheFinish) {
    LevelPlan plan;
    plan.helicopter = false;
    Level& level = Make(plan);
    level.Character()->Object().SetPosition(Vec3(1.0f, 0.0f, 2.0f));
    BuildTurrets(level, 0);
    KillEnemies(level);
    EnterFinish(level);
    Tick(200);
    EXPECT_EQ(recorder.events.back(), "Completed");
    EXPECT_EQ(level.Character()->Object().Position(), Vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(level.Character()->Object().Parent(), &level.Object());
}

TEST_F(LevelTest, OnlyTheFirstDeathReachesTheLevel) {
    Level& level = Make(LevelPlan{});
    BuildTurrets(level, 0);
    KillEnemies(level);
    // Both kills come before the death, hence Losing2; the second blow hits a soldier already dead
    // and must add nothing.
    level.Character()->SetDamage(Character::MAX_HEALTH);
    level.Character()->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Wave1", "Started", "Waiting", "Losing2"}));
}

TEST_F(LevelTest, DevelopmentKeysRaiseTheEndEventsInAnyState) {
    // The order counts: the setup below compares with >=, so from BarrelPhase on a later state
    // includes the steps of the earlier ones. Completed and Lost, for example, both have the
    // enemies killed and the barrel destroyed first.
    enum class State { Build, Fight, BarrelPhase, Waiting, Completed, Lost };
    const std::vector<State> states = {State::Build,   State::Fight,     State::BarrelPhase,
                                       State::Waiting, State::Completed, State::Lost};
    for (State state : states) {
        FlowTestBase fresh;
        Scene local;
        LevelPlan plan;
        plan.zones = {ZonePlan{2, 1, 2, 1, 1}};
        const Platform::TemplateRef t = MakeLevel(plan);
        Level& level = *local.Instantiate(*t)->GetComponent<Level>();
        local.Tick(FRAME);
        if (state != State::Build) BuildTurrets(level, 0);
        if (state == State::Fight) {
            ReleaseEnemies(level);
            ASSERT_FALSE(level.EnemiesHandler()->Enemies().empty());
            level.EnemiesHandler()->Enemies().front()->SetDamage(1, true);
        }
        if (state >= State::BarrelPhase) KillEnemies(level);
        if (state >= State::Waiting) BarrelOf(level, 0, 0)->Destroy();
        if (state == State::Completed) EnterFinish(level);
        if (state == State::Lost) level.Character()->SetDamage(Character::MAX_HEALTH);
        // Taken after the setup, as the count differs by state: 0 in Build, 2 once the zone's
        // enemies are dead.
        const int kills = level.EnemiesHandler()->TotalKilledEnemies();
        LevelRecorder rec;
        // Attached only now, so the list holds what the keys raise and nothing from the way there.
        rec.Attach(level);
        // Pressing twice shows that the level repeats its end events; dropping the repeats is left
        // to the manager.
        for (int press = 0; press < 2; ++press) {
            fresh.services.keyboard->Press(Platform::Key::Space);
            fresh.services.keyboard->Press(Platform::Key::Backspace);
            local.Tick(FRAME);
            fresh.services.keyboard->EndFrame();
        }
        const std::string losing = "Losing" + std::to_string(kills);
        EXPECT_EQ(rec.events, (Lines{"Completed", losing, "Completed", losing})) << static_cast<int>(state);
    }
}

TEST_F(LevelTest, HandlersAndOwnCallsReachTheMostDerivedOverride) {
    LevelPlan plan;
    // Zone 0 has a barrel and a barrier, so CheckNextZone waits for the barrel; zone 1 has
    // neither, so it follows EnemiesAllKilled at once. The expected list below shows both routes.
    plan.zones = {ZonePlan{2, 1, 1, 1, 1}, ZonePlan{2, 1, 1, 0, 0}};
    plan.makeLevel = [](SceneObject& root) -> Level* { return root.AddComponent<NotingLevel>(); };
    auto& level = static_cast<NotingLevel&>(Make(plan));
    BuildTurrets(level, 0);
    KillEnemies(level);
    BarrelOf(level, 0, 0)->Destroy();
    BuildTurrets(level, 1);
    KillEnemies(level);
    EnterFinish(level);
    EXPECT_EQ(level.overrides, (Lines{"AllBuilt", "EnemiesAllKilled", "BarrelDestroyed", "CheckNextZone", "AllBuilt",
                                      "EnemiesAllKilled", "CheckNextZone", "FinishEnter", "MoveToHelicopter"}));
    EXPECT_EQ(recorder.events.back(), "Completed");
}

TEST_F(LevelTest, DeathReachesTheOverrideToo) {
    LevelPlan plan;
    plan.makeLevel = [](SceneObject& root) -> Level* { return root.AddComponent<NotingLevel>(); };
    auto& level = static_cast<NotingLevel&>(Make(plan));
    // He dies in the build phase with no enemy killed, hence Losing0.
    level.Character()->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(level.overrides, (Lines{"Killed"}));
    EXPECT_EQ(recorder.events, (Lines{"Loaded", "Losing0"}));
}

}  // namespace

namespace {

// The zones' enemy counts are authored; their sum for the display must not overflow.
TEST(LevelCountsTest, TotalEnemiesCountStopsAtTheLargestInt) {
    // No fixture here, so the services are put in place before the scene is made.
    Platform::Services::InstallForTests();
    Scene scene;
    Level* level = scene.CreateObject("Level")->AddComponent<Level>();
    Level::Links links;
    // The largest int comes first, so the running total is already at the limit when 5 is added;
    // plain signed addition would overflow there, which is undefined behaviour.
    for (const int count : {std::numeric_limits<int>::max(), 5}) {
        Zone* zone = scene.CreateObject("Zone")->AddComponent<Zone>();
        zone->TotalEnemiesCount = count;
        links.zones.push_back(zone);
    }
    // The scene never ticks: the count needs only the linked zones, not a level that has started.
    level->Link(links);
    EXPECT_EQ(level->GetTotalEnemiesCount(), std::numeric_limits<int>::max());
}

}  // namespace
