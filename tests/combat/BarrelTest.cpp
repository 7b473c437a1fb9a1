#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "CombatObjects.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"

using namespace CombatTest;
using Gameplay::Barrel;
using Gameplay::Enemy;

namespace {

// A barrel at the origin of a zone object, with its drum, its explosion effect as a part of it,
// a trigger volume of 2 m and a blast of 3 m for 10 hit points.
class BarrelTest : public ::testing::Test {
protected:
    BarrelTest() {
        Services::InstallForTests();
        zone = scene.CreateObject("Zone");
        zone->SetPosition({10, 0, 0});
        barrel = MakeBarrel(scene, {10, 0, 0}, 2.0f, zone);
        drum = scene.CreateObject("Drum", &barrel->Object())->AddComponent<MeshRenderer>();
        explosion = scene.CreateObject("Explosion", &barrel->Object())->AddComponent<ParticleEffect>();
        explosion->SetPlayOnAwake(false);
        explosion->Object().SetLocalPosition({0, 0.5f, 0});
        barrel->SetRenderer(drum);
        barrel->SetDestroyParticleSystem(explosion);
        barrel->SetHealth(30);
        barrel->SetBlastDamage(10);
        barrel->SetRangeDefeat(3.0f);
        barrel->SetOutlineColor(OUTLINE);
        barrel->SetOutlineValue(0.7f);
        barrel->OnDestroyed.Add(Platform::Delegate<>::FromFunction([this] { ++explosions; }));
    }
    /// An enemy `x` metres along the x axis from the barrel.
    Enemy* EnemyAt(float x, int health = 100) { return MakeEnemy(scene, {10 + x, 0, 0}, health); }

    static constexpr Color OUTLINE{1.0f, 0.9f, 0.2f, 1.0f};
    Scene scene;
    SceneObject* zone = nullptr;
    Barrel* barrel = nullptr;
    MeshRenderer* drum = nullptr;
    ParticleEffect* explosion = nullptr;
    int explosions = 0;
};

TEST_F(BarrelTest, DamageCountsOnlyOnceActivated) {
    barrel->SetDamage(100);
    barrel->Destroy();
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->Health(), 30);
    EXPECT_EQ(explosions, 0);
    EXPECT_FALSE(barrel->Destroyed());
    EXPECT_EQ(barrel->Object().Tag(), "Untagged");
    barrel->Activate();
    EXPECT_TRUE(barrel->Activated());
    EXPECT_EQ(barrel->Object().Tag(), "Barrel");
    // Three bullets of 10: the third blows it up.
    for (int hit = 1; hit <= 3; ++hit) {
        barrel->SetDamage(10);
        EXPECT_EQ(explosions, hit == 3 ? 1 : 0) << hit;
    }
    EXPECT_TRUE(barrel->Destroyed());
}

TEST_F(BarrelTest, ItBlowsUpOnceUnderSeveralHitsInOneFrame) {
    barrel->Activate();
    // The level's answer to the first explosion: every barrel of the zone is blown up, this one too.
    barrel->OnDestroyed.Add(Platform::Delegate<>::FromFunction([this] { barrel->Destroy(); }));
    barrel->SetDamage(30);
    barrel->SetDamage(10);
    barrel->Destroy();
    barrel->SetDamage(INT_MAX);
    EXPECT_EQ(explosions, 1);
    Ref<Barrel> handle(barrel);
    scene.Tick(FRAME);
    EXPECT_FALSE(handle);  // gone at the end of the frame
    EXPECT_EQ(explosions, 1);
}

TEST_F(BarrelTest, DestroyBlowsUpAnActivatedBarrelWhateverItsHealth) {
    barrel->SetHealth(INT_MAX);
    barrel->Activate();
    barrel->Destroy();
    EXPECT_EQ(explosions, 1);
    EXPECT_LE(barrel->Health(), 0);
}

TEST_F(BarrelTest, TheBlastHurtsEachEnemyColliderInReachAfterTheEventWasHeard) {
    Enemy* near = EnemyAt(1.0f);
    Enemy* twoBodies = EnemyAt(-2.0f);
    twoBodies->Object().AddComponent<SphereCollider>()->SetRadius(0.2f);
    Enemy* far = EnemyAt(5.0f);
    SceneObject* untagged = scene.CreateObject("Decoy");
    untagged->SetPosition({11, 0, 0});
    untagged->SetLayer(11);
    untagged->AddComponent<SphereCollider>();
    Enemy* decoy = untagged->AddComponent<Enemy>();
    decoy->SetHealth(100);
    scene.Tick(FRAME);
    int healthWhenHeard = -1;
    barrel->OnDestroyed.Add(Platform::Delegate<>::FromFunction([&] { healthWhenHeard = near->Health(); }));
    barrel->Activate();
    barrel->Destroy();
    EXPECT_EQ(healthWhenHeard, 100);  // the event comes before the blast
    EXPECT_EQ(near->Health(), 90);
    EXPECT_EQ(twoBodies->Health(), 80);  // once per collider
    EXPECT_EQ(far->Health(), 100);
    EXPECT_EQ(decoy->Health(), 100);  // hurt only what is tagged an enemy
}

TEST_F(BarrelTest, TheExplosionEffectStaysBehindWhereItWas) {
    barrel->Activate();
    barrel->Destroy();
    EXPECT_EQ(explosion->Object().Parent(), zone);
    EXPECT_EQ(explosion->Object().Position(), Vec3(10, 0.5f, 0));
    EXPECT_TRUE(explosion->IsPlaying());
    Ref<ParticleEffect> effect(explosion);
    scene.Tick(FRAME);
    ASSERT_TRUE(effect);
    EXPECT_TRUE(effect->IsPlaying());
}

TEST_F(BarrelTest, HighlightingSetsTheOutlineColourAndKeepsItsWidthEveryFrame) {
    scene.Tick(FRAME);
    EXPECT_FALSE(drum->GetMaterial().HasFloat(Barrel::OUTLINE));
    barrel->Highlighting();
    EXPECT_TRUE(barrel->IsHighlighting());
    EXPECT_EQ(drum->GetMaterial().GetColor(Barrel::OUTLINE_COLOR), OUTLINE);
    scene.Tick(FRAME);
    EXPECT_FLOAT_EQ(drum->GetMaterial().GetFloat(Barrel::OUTLINE), 0.7f);
    drum->GetMaterial().SetFloat(Barrel::OUTLINE, 0.0f);
    scene.Tick(FRAME);
    EXPECT_FLOAT_EQ(drum->GetMaterial().GetFloat(Barrel::OUTLINE), 0.7f);
}

// The barrel to shoot is marked from its highlighting until it blows, and the mark goes with it.
TEST_F(BarrelTest, HighlightingPlaysTheMarkerUntilTheBarrelIsGone) {
    auto* marker = scene.CreateObject("Marker", &barrel->Object())->AddComponent<ParticleEffect>();
    marker->SetLooping(true);
    marker->Stop();  // made after the scene started, it played on its own
    barrel->SetMarker(marker);
    scene.Tick(FRAME);
    EXPECT_FALSE(marker->IsPlaying());
    barrel->Activate();
    barrel->Highlighting();
    EXPECT_TRUE(marker->IsPlaying());
    const Ref<ParticleEffect> mark(marker);
    barrel->SetDamage(1000);
    scene.Tick(FRAME);
    EXPECT_FALSE(mark);
}

TEST_F(BarrelTest, ActivateOnStartActivatesOnTheFirstFrame) {
    Barrel* ready = MakeBarrel(scene, {-10, 0, 0});
    ready->SetActivateOnStart(true);
    EXPECT_FALSE(ready->Activated());
    scene.Tick(FRAME);
    EXPECT_TRUE(ready->Activated());
    EXPECT_EQ(ready->Object().Tag(), "Barrel");
    EXPECT_FALSE(barrel->Activated());
}

TEST_F(BarrelTest, TheAreaListsLiveEnemiesOnceAndForgetsTheDeadWhenAsked) {
    Enemy* enemy = EnemyAt(5.0f);
    scene.Tick(FRAME);
    EXPECT_FALSE(barrel->EnemiesInArea());
    // It walks in with two colliders: listed once.
    enemy->Object().AddComponent<SphereCollider>()->SetRadius(0.2f);
    enemy->Object().SetPosition({11, 0, 0});
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 1u);
    EXPECT_TRUE(barrel->EnemiesInArea());
    // Out of the volume it is dropped at once; back in, listed again.
    enemy->Object().SetPosition({15, 0, 0});
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 0u);
    enemy->Object().SetPosition({11, 0, 0});
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 1u);
    // It dies inside: still listed until the barrel is asked, which then says no.
    enemy->SetDamage(1000, true);
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 1u);
    EXPECT_FALSE(barrel->EnemiesInArea());
    EXPECT_EQ(barrel->ListedEnemiesCount(), 0u);
}

TEST_F(BarrelTest, OnlyLiveEnemiesOnTheirLayerAreListed) {
    Enemy* dead = EnemyAt(5.0f);
    dead->SetDamage(1000, true);  // killed, its object goes at the end of the next frame
    dead->Object().SetPosition({11, 0, 0});
    Enemy* offLayer = EnemyAt(-1.0f);
    offLayer->Object().SetLayer(0);
    SceneObject* crate = scene.CreateObject("Crate");
    crate->SetPosition({10, 0, 1});
    crate->SetLayer(11);
    crate->AddComponent<BoxCollider>();
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 0u);
    // An inactive barrel tracks all the same.
    EXPECT_FALSE(barrel->Activated());
    EnemyAt(1.0f);
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 1u);
}

}  // namespace
