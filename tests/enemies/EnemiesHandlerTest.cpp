#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EnemiesFixture.h"
#include "progress/Statistics.h"

using namespace EnemiesTest;
using Platform::Delegate;

namespace {

/// One zone (or two) of spawners, a soldier and the wave handler, with every event recorded.
struct WaveScene : EnemiesTestBase {
    WaveScene() {
        soldier = scene.CreateObject("Soldier");
        handler = scene.CreateObject("Waves")->AddComponent<EnemiesHandler>();
        handler->OnWaveBegin.Add(Delegate<int>::FromFunction([this](int n) {
            waves.push_back(n);
            orderedBeforeWave.push_back(handler->TotalSpawnedEnemiesCount());
        }));
        handler->OnEnemiesAllKilled.Add(Delegate<>::FromFunction([this] { ++allKilled; }));
        handler->OnEnemyKilled.Add(Delegate<int>::FromFunction([this](int n) { killCounts.push_back(n); }));
    }
    /// A zone object owning `count` spawners with quick portals.
    SpawnerList* MakeZone(int count, float spawnDuration = 0.1f, float between = 0.1f) {
        SceneObject* zoneObject = scene.CreateObject("Zone " + std::to_string(zones.size()));
        auto* zone = zoneObject->AddComponent<SpawnerList>();
        for (int i = 0; i < count; ++i) {
            auto* s = scene.CreateObject("Spawner " + std::to_string(i), zoneObject)->AddComponent<EnemySpawner>();
            s->SetEnemyTemplate(enemy);
            s->SetSpawnDuration(spawnDuration);
            s->SetDurationBetweenSpawn(between);
            zone->spawners.emplace_back(s);
        }
        zones.push_back(zone);
        return zone;
    }
    void SetupZone(SpawnerList& zone, int waves, int total, int parallel) {
        handler->Setup(zone.spawners, soldier, waves, total, parallel, zone);
    }
    /// Starts a fight of one zone of `spawners` spawners; the first frame has run.
    SpawnerList& Fight(int spawners, int waves, int total, int parallel) {
        SpawnerList& zone = *MakeZone(spawners);
        SetupZone(zone, waves, total, parallel);
        scene.Tick(FRAME);
        handler->StartSpawn();
        return zone;
    }
    EnemySpawner* SpawnerOf(SpawnerList& zone, int i) { return zone.spawners[static_cast<std::size_t>(i)].Get(); }
    bool AnyReleasing() const {
        for (const SpawnerList* z : zones)
            for (const auto& s : z->spawners)
                if (s && s->Releasing()) return true;
        return false;
    }
    void ReleaseAll() { RunUntil([this] { return !AnyReleasing(); }); }
    /// Kills every listed enemy with a bullet.
    void KillListed() {
        const auto listed = handler->Enemies();
        for (const auto& e : listed)
            if (e) e->SetDamage(1, true);
    }
    /// Waits until wave `n` has begun (at most 10 s).
    bool AwaitWave(int n) {
        return RunUntil([&] { return static_cast<int>(waves.size()) >= n; }, 10.0f);
    }
    /// Enemies listed per spawner of `zone`.
    std::vector<int> ListedPerSpawner(SpawnerList& zone) const {
        std::vector<int> out(zone.spawners.size(), 0);
        for (const auto& e : handler->Enemies())
            for (std::size_t i = 0; i < zone.spawners.size(); ++i)
                if (e && e->Object().Parent() == &zone.spawners[i]->Object()) ++out[i];
        return out;
    }

    Platform::TemplateRef enemy = std::make_shared<EnemyTemplate>();
    SceneObject* soldier = nullptr;
    EnemiesHandler* handler = nullptr;
    std::vector<SpawnerList*> zones;
    std::vector<int> waves;
    std::vector<int> orderedBeforeWave;  // enemies ordered in the zone when each wave began
    std::vector<int> killCounts;
    int allKilled = 0;
};

class EnemiesHandlerTest : public ::testing::Test, public WaveScene {};

/// The same fight under several clock seeds, each in a scene of its own.
template <class Body>
void ForSeeds(int seeds, Body body) {
    for (int seed = 1; seed <= seeds; ++seed) {
        WaveScene f;
        f.services.clock->Set(1000 + 7919LL * seed);
        body(f, seed);
    }
}

TEST_F(EnemiesHandlerTest, TwentyEnemiesComeInThreeWavesAndTheLastOrdersTheRest) {
    SpawnerList& zone = Fight(1, 3, 20, 1);
    // Wave 1: share 20 / 3 = 6, so R(5, 6) = 5.
    EXPECT_EQ(waves, (std::vector<int>{1}));
    EXPECT_EQ(handler->TotalSpawnedEnemiesCount(), 5);
    ReleaseAll();
    EXPECT_EQ(handler->Enemies().size(), 5u);
    RunFor(2.0f);
    EXPECT_EQ(waves.size(), 1u) << "the next wave waits for the kills";
    KillListed();
    // Wave 2: share (20 - 5) / 2 = 7, so 5 or 6.
    ASSERT_TRUE(AwaitWave(2));
    const int second = handler->TotalSpawnedEnemiesCount() - 5;
    EXPECT_TRUE(second == 5 || second == 6) << second;
    ReleaseAll();
    KillListed();
    // Wave 3 orders the rest.
    ASSERT_TRUE(AwaitWave(3));
    EXPECT_EQ(handler->TotalSpawnedEnemiesCount(), 20);
    ReleaseAll();
    EXPECT_EQ(static_cast<int>(handler->Enemies().size()), 20 - 5 - second);
    EXPECT_EQ(allKilled, 0);
    KillListed();
    EXPECT_EQ(allKilled, 1);
    EXPECT_EQ(Statistics::Coins, 40);
    ASSERT_EQ(killCounts.size(), 20u);
    EXPECT_EQ(killCounts.back(), 20);
    // Nothing more runs: no wave, no poll, no second report.
    RunFor(10.0f);
    EXPECT_EQ(waves, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(allKilled, 1);
    EXPECT_FALSE(SpawnerOf(zone, 0)->Releasing());
}

TEST_F(EnemiesHandlerTest, AShareBelowSixDrawsFromZeroAndAnEmptyWaveIsPassedAtOnce) {
    bool sawEmptyWave = false;
    ForSeeds(12, [&](WaveScene& f, int seed) {
        // Share 4 / 2 = 2: a count of 0 or 1 from the first of two spawners.
        f.Fight(2, 2, 4, 1);
        const int first = f.waves.size() > 1 ? f.orderedBeforeWave[1] : f.handler->TotalSpawnedEnemiesCount();
        EXPECT_TRUE(first == 0 || first == 1) << seed;
        if (first == 0) {
            sawEmptyWave = true;
            EXPECT_EQ(f.waves, (std::vector<int>{1, 2})) << seed;
        } else {
            EXPECT_EQ(f.waves, (std::vector<int>{1})) << seed;
        }
    });
    EXPECT_TRUE(sawEmptyWave);
}

TEST_F(EnemiesHandlerTest, SingleModeWithTwoFreeSpawnersAlwaysPicksTheFirst) {
    ForSeeds(12, [](WaveScene& f, int seed) {
        SpawnerList& zone = f.Fight(2, 2, 20, 1);
        EXPECT_TRUE(f.SpawnerOf(zone, 0)->Spawning()) << seed;
        EXPECT_FALSE(f.SpawnerOf(zone, 1)->Spawning()) << seed;
    });
}

TEST_F(EnemiesHandlerTest, ParallelModeWithShareTenGivesTwoDifferentSpawnersFiveToNineEach) {
    ForSeeds(12, [](WaveScene& f, int seed) {
        SpawnerList& zone = f.Fight(3, 3, 30, 2);
        f.ReleaseAll();
        const std::vector<int> per = f.ListedPerSpawner(zone);
        int served = 0;
        for (int n : per) {
            if (n == 0) continue;
            ++served;
            EXPECT_GE(n, 5) << seed;
            EXPECT_LE(n, 9) << seed;
        }
        EXPECT_EQ(served, 2) << seed;
        EXPECT_EQ(f.handler->TotalSpawnedEnemiesCount(), per[0] + per[1] + per[2]) << seed;
    });
}

TEST_F(EnemiesHandlerTest, TheLastParallelWaveCanGiveOneSpawnerBothOrders) {
    ForSeeds(6, [](WaveScene& f, int seed) {
        // One wave of 12 from two spawners: a first order of 5 to 11, then the rest, each to a
        // spawner drawn with R(0, n - 1) from a free list that is not shrunk: the first, twice.
        SpawnerList& zone = f.Fight(2, 1, 12, 2);
        EXPECT_EQ(f.handler->TotalSpawnedEnemiesCount(), 12) << seed;
        f.ReleaseAll();
        EXPECT_EQ(f.ListedPerSpawner(zone), (std::vector<int>{12, 0})) << seed;
    });
}

TEST_F(EnemiesHandlerTest, ASecondDeadlyHitInTheSameFrameIsNotCountedAgain) {
    Fight(1, 1, 2, 1);
    ReleaseAll();
    const Platform::Ref<Enemy> enemy = handler->Enemies().front();
    enemy->SetDamage(1, true);
    enemy->SetDamage(5, false);
    EXPECT_EQ(handler->TotalKilledEnemies(), 1);
    EXPECT_EQ(Statistics::Coins, 2);
    EXPECT_EQ(handler->Enemies().size(), 1u);
}

TEST_F(EnemiesHandlerTest, KillsPayTwoCoinsAndTheLevelCountCarriesOverToTheNextZone) {
    SpawnerList& first = Fight(1, 1, 3, 1);
    ReleaseAll();
    KillListed();
    EXPECT_EQ(allKilled, 1);
    EXPECT_EQ(Statistics::Coins, 6);
    SpawnerList& second = *MakeZone(1);
    SetupZone(second, 1, 2, 1);
    EXPECT_EQ(handler->TotalKilledEnemies(), 3);
    EXPECT_EQ(handler->TotalKilledEnemiesInCurrentZone(), 0);
    EXPECT_EQ(handler->TotalSpawnedEnemiesCount(), 0);
    EXPECT_TRUE(first.spawners.empty()) << "the previous zone's list is emptied";
    handler->StartSpawn();
    ReleaseAll();
    KillListed();
    EXPECT_EQ(killCounts, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Statistics::Coins, 10);
    EXPECT_EQ(allKilled, 2);
}

TEST_F(EnemiesHandlerTest, StopEnemiesHaltsEveryListedEnemyAndTheWaves) {
    Fight(1, 3, 20, 1);
    ReleaseAll();
    handler->StopEnemies();
    for (const auto& e : handler->Enemies()) EXPECT_EQ(e->Target(), nullptr);
    KillListed();
    RunFor(5.0f);
    EXPECT_EQ(waves.size(), 1u);
}

// --- what the wave handler mends ---

TEST_F(EnemiesHandlerTest, AWaveWithNoFreeSpawnerWaitsForOne) {
    SpawnerList& zone = *MakeZone(1);
    SetupZone(zone, 2, 12, 1);
    scene.Tick(FRAME);
    EnemySpawner* spawner = SpawnerOf(zone, 0);
    spawner->SetSpawning(true);  // busy with an order of someone else's
    handler->StartSpawn();
    EXPECT_EQ(waves, (std::vector<int>{1}));
    RunFor(3.0f);
    EXPECT_EQ(handler->TotalSpawnedEnemiesCount(), 0);
    spawner->SetSpawning(false);
    // Looked at once a second: the order comes within a second of the spawner coming free.
    RunFor(1.02f);
    EXPECT_EQ(handler->TotalSpawnedEnemiesCount(), 5);
    EXPECT_TRUE(spawner->Spawning());
}

TEST_F(EnemiesHandlerTest, ANegativeOrZeroTotalOrdersNothingAndTheZoneIsClearedOnce) {
    for (int total : {0, -7}) {
        WaveScene f;
        f.Fight(1, 2, total, 1);
        f.RunFor(1.5f);
        EXPECT_TRUE(f.handler->Enemies().empty()) << total;
        EXPECT_EQ(f.waves, (std::vector<int>{1, 2})) << total;
        // The poll sees an empty zone with no spawner releasing.
        f.RunFor(3.5f);
        EXPECT_EQ(f.allKilled, 1) << total;
        f.RunFor(10.0f);
        EXPECT_EQ(f.allKilled, 1) << total;
        EXPECT_EQ(f.handler->TotalKilledEnemies(), 0) << total;
    }
}

TEST_F(EnemiesHandlerTest, ANewZoneNeverCountsEnemiesOfThePreviousZonesSpawners) {
    SpawnerList& old = *MakeZone(1, 0.1f, 2.0f);
    SetupZone(old, 1, 3, 1);
    scene.Tick(FRAME);
    handler->StartSpawn();
    EnemySpawner* oldSpawner = SpawnerOf(old, 0);
    RunFor(0.2f);
    ASSERT_EQ(handler->Enemies().size(), 1u);
    const Platform::Ref<Enemy> listedOld = handler->Enemies().front();
    // The level moves on while the old spawner still has two enemies to release.
    SpawnerList& next = *MakeZone(1);
    SetupZone(next, 1, 2, 1);
    ASSERT_TRUE(oldSpawner->Releasing());
    RunFor(6.0f);
    EXPECT_FALSE(oldSpawner->Releasing());
    EXPECT_TRUE(handler->Enemies().empty());
    const auto late = oldSpawner->Object().GetComponentsInChildren<Enemy>();
    ASSERT_EQ(late.size(), 3u);
    for (Enemy* e : late) e->SetDamage(1, true);
    EXPECT_TRUE(listedOld.Get() == nullptr || listedOld->Killed());
    EXPECT_EQ(handler->TotalKilledEnemies(), 0);
    EXPECT_EQ(Statistics::Coins, 0);
    EXPECT_EQ(allKilled, 0);
}

TEST_F(EnemiesHandlerTest, ThePollWaitsForASpawnerThatIsStillReleasing) {
    // Two enemies four seconds apart: at the first poll the list is empty, the spawner is not done.
    SpawnerList& zone = *MakeZone(1, 0.5f, 4.0f);
    SetupZone(zone, 1, 2, 1);
    scene.Tick(FRAME);
    handler->StartSpawn();
    RunFor(0.6f);
    KillListed();
    RunFor(3.0f);
    EXPECT_EQ(allKilled, 0);
    EXPECT_TRUE(SpawnerOf(zone, 0)->Releasing());
    RunFor(1.0f);
    ASSERT_EQ(handler->Enemies().size(), 1u);
    KillListed();
    EXPECT_EQ(allKilled, 1);
    RunFor(10.0f);
    EXPECT_EQ(allKilled, 1);
}

TEST_F(EnemiesHandlerTest, ThePollClearsAZoneWhoseEnemiesWentWithoutBeingKilled) {
    Fight(1, 1, 2, 1);
    ReleaseAll();
    ASSERT_EQ(handler->Enemies().size(), 2u);
    for (const auto& e : handler->Enemies()) scene.Destroy(&e->Object());
    RunFor(3.2f);
    EXPECT_EQ(allKilled, 1);
    EXPECT_EQ(handler->TotalKilledEnemies(), 0);
    RunFor(10.0f);
    EXPECT_EQ(allKilled, 1);
}

}  // namespace
