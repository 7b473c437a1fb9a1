/*
 * Checks when and where one spawner releases its enemies and how long it counts as busy. The
 * fixture gives the spawner a portal of eight effects, aims it at a soldier object and lets one
 * frame pass; a test then places an order and steps the scene in frames of 0.02 s. A listener
 * notes time, aim and position at the moment of release, and the tests look just before and just
 * after a due moment, since nothing happens between frames.
 */
#include <gtest/gtest.h>

#include "EnemiesFixture.h"

using namespace EnemiesTest;
using Platform::Delegate;
using Platform::ParticleEffect;

namespace {

class EnemySpawnerTest : public ::testing::Test, public EnemiesTestBase {
protected:
    EnemySpawnerTest() {
        soldier = scene.CreateObject("Soldier");
        SceneObject* o = scene.CreateObject("Spawner");
        o->SetPosition(Vec3(4.0f, 1.5f, -2.0f));
        spawner = o->AddComponent<EnemySpawner>();
        spawner->SetEnemyTemplate(std::make_shared<EnemyTemplate>());
        spawner->SetSpawnDuration(1.0f);
        spawner->SetDurationBetweenSpawn(0.5f);
        SceneObject* fx = scene.CreateObject("Portal FX", o);
        portal.megaExplosionRed = AddEffect(scene, fx, "Main");
        portal.chargeupDust = AddEffect(scene, fx, "Dust");
        portal.chargeupGlow = AddEffect(scene, fx, "Glow");
        portal.chargeupShell = AddEffect(scene, fx, "Shell");
        portal.endSpikes = AddEffect(scene, fx, "Spikes");
        portal.endSparks = AddEffect(scene, fx, "Sparks");
        portal.endGlow = AddEffect(scene, fx, "End Glow");
        portal.endShell = AddEffect(scene, fx, "End Shell");
        spawner->SetPortal(portal);
        spawner->Setup(soldier);
        // The three lists grow together, so one index means the same release in each of them.
        spawner->OnEnemySpawned.Add(Delegate<Enemy*>::FromFunction([this](Enemy* e) {
            spawnTimes.push_back(Now() - orderTime);
            aimed.push_back(e->Target() == soldier);
            positions.push_back(e->Object().Position());
        }));
        // The first frame must pass before an order: the spawner takes its pauses of 1.0 s and 0.5
        // s then, and later setter calls do not change them.
        scene.Tick(FRAME);
    }
    // Release times count from this moment. A test that calls Spawn directly keeps the zero point
    // of the order before.
    void Order(int count) {
        orderTime = Now();
        spawner->Spawn(count);
    }

    SceneObject* soldier = nullptr;
    EnemySpawner* spawner = nullptr;
    EnemySpawner::Portal portal;
    double orderTime = 0.0;
    std::vector<double> spawnTimes;
    std::vector<bool> aimed;
    std::vector<Vec3> positions;
};

TEST_F(EnemySpawnerTest, AnOrderOfThreeReleasesOnTheBeatAndStaysBusyThroughTheLastPause) {
    Order(3);
    EXPECT_TRUE(spawner->Spawning());
    EXPECT_TRUE(portal.megaExplosionRed->IsPlaying());
    // L = 0.5 x 3 + 3.0 for the charge-up lifetimes and the closing delays.
    for (ParticleEffect* e : {portal.megaExplosionRed, portal.chargeupDust, portal.chargeupGlow, portal.chargeupShell})
        EXPECT_FLOAT_EQ(e->StartLifetime(), 4.5f);
    for (ParticleEffect* e : {portal.endSpikes, portal.endSparks, portal.endGlow, portal.endShell})
        EXPECT_FLOAT_EQ(e->StartDelay(), 4.5f);
    // The order lasts 1.0 + 3 x 0.5 = 2.5 s, as a pause follows the last release too: still busy
    // after 124 frames (2.48 s), free after two more (2.52 s).
    RunFor(2.48f);
    EXPECT_TRUE(spawner->Spawning());
    RunFor(0.04f);
    EXPECT_FALSE(spawner->Spawning());
    EXPECT_FALSE(spawner->Releasing());
    ASSERT_EQ(spawnTimes.size(), 3u);
    const double expected[] = {1.0, 1.5, 2.0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(spawnTimes[i], expected[i], TIME_SLACK) << i;
    // Each is aimed before anyone hears of it, stays a child of the spawner and stands in the
    // square around it at the spawner's own height.
    for (bool a : aimed) EXPECT_TRUE(a);
    // Four children are the portal object and the three enemies.
    EXPECT_EQ(spawner->Object().Children().size(), 4u);
    for (const Vec3& p : positions) {
        EXPECT_NEAR(p.x, 4.0f, 1.0f);
        EXPECT_NEAR(p.z, -2.0f, 1.0f);
        EXPECT_EQ(p.y, 1.5f);
    }
}

TEST_F(EnemySpawnerTest, ASpawnRangeOfZeroPlacesEveryEnemyOnTheSpawner) {
    spawner->SetSpawnRange(0.0f);
    Order(2);
    RunFor(2.1f);
    ASSERT_EQ(positions.size(), 2u);
    for (const Vec3& p : positions) EXPECT_EQ(p, Vec3(4.0f, 1.5f, -2.0f));
}

TEST_F(EnemySpawnerTest, AnEmptyOrderOpensThePortalAndReleasesNothing) {
    for (int count : {0, -3}) {
        Order(count);
        EXPECT_TRUE(portal.megaExplosionRed->IsPlaying()) << count;
        // With nothing to release, only the opening 1.0 s is left: busy at 0.98 s, free at 1.02 s.
        // The second count can therefore be ordered on the same spawner.
        RunFor(0.98f);
        EXPECT_TRUE(spawner->Spawning()) << count;
        RunFor(0.04f);
        EXPECT_FALSE(spawner->Spawning()) << count;
        EXPECT_TRUE(spawnTimes.empty()) << count;
    }
}

TEST_F(EnemySpawnerTest, ThePausesAreFixedOnTheFirstFrame) {
    // These come after the fixture's first frame. If they counted, nothing would appear before 5
    // s; with the old pauses the two releases fall at 1.0 s and 1.5 s.
    spawner->SetSpawnDuration(5.0f);
    spawner->SetDurationBetweenSpawn(5.0f);
    Order(2);
    RunFor(1.6f);
    EXPECT_EQ(spawnTimes.size(), 2u);
}

TEST_F(EnemySpawnerTest, TwoOrdersSideBySideBothRelease) {
    Order(3);
    RunFor(0.5f);
    spawner->Spawn(1);  // ends at 0.5 + 1.5 = 2.0 s, before the first (2.5 s)
    RunFor(1.52f);
    // At 2.02 s the shorter order has ended and cleared Spawning, though the first still runs its
    // last pause. Releasing stays true until both are over, so it is the one to ask whether a
    // spawner is done.
    EXPECT_FALSE(spawner->Spawning());
    EXPECT_TRUE(spawner->Releasing());
    RunFor(0.5f);
    EXPECT_FALSE(spawner->Releasing());
    EXPECT_EQ(spawnTimes.size(), 4u);
}

}  // namespace
