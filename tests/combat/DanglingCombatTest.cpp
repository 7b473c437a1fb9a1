// Enemies that a barrel lists are destroyed at every point of their life, and the barrel itself
// inside its own event: every call on the barrel afterwards stays safe and counts the gone enemy
// as no enemy. Run under the sanitizers (make test-sanitize) a dangling use is a report.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "CombatObjects.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "platform/Joystick.h"
#include "platform/Ref.h"
#include "platform/Services.h"

using namespace CombatTest;
using Gameplay::Barrel;
using Gameplay::Enemy;

namespace {

// When the enemy goes, counted from the frame it is made in the barrel's volume.
enum class Moment { BeforeItsFirstFrame, AtTheEndOfAFrame, AfterADelay, InsideTheBarrelsBlastEvent, ByTheBlastItself };

struct Case {
    const char* name;
    Moment moment;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DanglingBarrelTest : public ::testing::TestWithParam<Case> {
protected:
    DanglingBarrelTest() {
        Services::InstallForTests();
        barrel = MakeBarrel(scene, {0, 0, 0}, 2.0f);
        barrel->SetHealth(10);
        barrel->SetBlastDamage(1000);
        barrel->SetRangeDefeat(3.0f);
    }
    // Every operation of the barrel, as its zone and the soldier would call them.
    void UseTheBarrel() {
        Barrel* b = barrelRef.Get();
        if (!b) return;
        b->EnemiesInArea();
        b->ListedEnemiesCount();
        b->Highlighting();
        b->SetDamage(1);
        scene.Tick(FRAME);
    }

    Scene scene;
    Barrel* barrel = nullptr;
    Platform::Ref<Barrel> barrelRef;
};

TEST_P(DanglingBarrelTest, AGoneEnemyCountsAsNoEnemyAndEveryCallStaysSafe) {
    barrelRef = Platform::Ref<Barrel>(barrel);
    Enemy* enemy = MakeEnemy(scene, {1, 0, 0});
    const Platform::Ref<Enemy> held(enemy);
    barrel->Activate();
    switch (GetParam().moment) {
        case Moment::BeforeItsFirstFrame:
            scene.Destroy(&enemy->Object());
            scene.Tick(FRAME);
            break;
        case Moment::AtTheEndOfAFrame:
            scene.Tick(FRAME);
            ASSERT_EQ(barrel->ListedEnemiesCount(), 1u);
            scene.Destroy(&enemy->Object());
            scene.Tick(FRAME);
            break;
        case Moment::AfterADelay:
            scene.Tick(FRAME);
            scene.Destroy(&enemy->Object(), 0.2f);
            for (int i = 0; i < 20; ++i) scene.Tick(FRAME);
            break;
        case Moment::InsideTheBarrelsBlastEvent:
            scene.Tick(FRAME);
            barrel->OnDestroyed.Add(Platform::Delegate<>::FromFunction([&] {
                if (Enemy* e = held.Get()) scene.Destroy(&e->Object());
            }));
            barrel->Destroy();
            scene.Tick(FRAME);
            break;
        case Moment::ByTheBlastItself:
            scene.Tick(FRAME);
            barrel->Destroy();
            for (int i = 0; i < 300; ++i) scene.Tick(FRAME);  // a killed enemy's object goes in its time
            break;
    }
    if (GetParam().moment != Moment::ByTheBlastItself) {
        EXPECT_FALSE(held) << "the enemy's object is gone";
    }
    UseTheBarrel();
    if (Barrel* b = barrelRef.Get()) {
        EXPECT_FALSE(b->EnemiesInArea());
        EXPECT_EQ(b->ListedEnemiesCount(), 0u);
    }
    for (int i = 0; i < 10; ++i) scene.Tick(FRAME);
}

INSTANTIATE_TEST_SUITE_P(Moments, DanglingBarrelTest,
                         ::testing::Values(Case{"BeforeItsFirstFrame", Moment::BeforeItsFirstFrame},
                                           Case{"AtTheEndOfAFrame", Moment::AtTheEndOfAFrame},
                                           Case{"AfterADelay", Moment::AfterADelay},
                                           Case{"InsideTheBarrelsBlastEvent", Moment::InsideTheBarrelsBlastEvent},
                                           Case{"ByTheBlastItself", Moment::ByTheBlastItself}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// The zone goes with its barrel inside the barrel's own blast event: the rest of the blast and
// the frame run on an object that is being destroyed, and the handle reads empty after.
TEST(DanglingBarrelSelfTest, TheBarrelDestroyedInsideItsOwnEventFinishesItsBlastAndIsGone) {
    Services::InstallForTests();
    Scene scene;
    SceneObject* zone = scene.CreateObject("Zone");
    Barrel* barrel = MakeBarrel(scene, {0, 0, 0}, 2.0f, zone);
    barrel->SetHealth(10);
    barrel->SetBlastDamage(10);
    barrel->SetRangeDefeat(3.0f);
    Enemy* enemy = MakeEnemy(scene, {1, 0, 0});
    const Platform::Ref<Barrel> held(barrel);
    barrel->Activate();
    scene.Tick(FRAME);
    barrel->OnDestroyed.Add(Platform::Delegate<>::FromFunction([&] { scene.Destroy(zone); }));
    barrel->SetDamage(100);
    EXPECT_EQ(enemy->Health(), 90);  // the blast still reached him
    barrel->Destroy();               // a second blow-up is ignored
    EXPECT_EQ(enemy->Health(), 90);
    scene.Tick(FRAME);
    EXPECT_FALSE(held);
    for (int i = 0; i < 10; ++i) scene.Tick(FRAME);
}

// ---- The soldier's target -----------------------------------------------------------------------

enum class TargetMoment { BeforeItsFirstFrame, AtTheEndOfAFrame, AfterADelay, InsideItsKilledEvent, WhileAShotFlies };

struct TargetCase {
    const char* name;
    TargetMoment moment;
};
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

class DanglingSoldierTargetTest : public ::testing::TestWithParam<TargetCase> {
protected:
    DanglingSoldierTargetTest() {
        Services::InstallForTests();
        Joystick* stick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        SceneObject* body = scene.CreateObject("Soldier");
        body->SetTag("Player");
        body->SetLayer(9);
        SceneObject* muzzle = scene.CreateObject("Muzzle", body);
        muzzle->SetLocalPosition({0.0f, 1.0f, 0.8f});
        soldier = body->AddComponent<Gameplay::Character>();
        soldier->SetBulletSpawnPoint(muzzle);
        // Real shots that fly and hurt, so that one may still be on its way when its target goes.
        soldier->SetBulletTemplate(std::make_shared<CodeTemplate>([](Scene& s, SceneObject* parent) {
            SceneObject* o = s.CreateObject("Shot", parent);
            o->AddComponent<Gameplay::Bullet>()->SetDamage(1);
            return o;
        }));
        soldier->SetFireRate(10.0f);
        soldier->SetTurnSpeed(720.0f);
        soldier->SetAttackRange(10.0f);
        soldier->SetMinDistanceForShoot(1.0f);
        soldier->Setup(stick);
        soldier->AllowAttack = true;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }

    Scene scene;
    Gameplay::Character* soldier = nullptr;
};

TEST_P(DanglingSoldierTargetTest, AGoneTargetIsNoTargetAndTheSoldierGoesOn) {
    Enemy* enemy = MakeEnemy(scene, {0, 0, 6}, 1000);
    const Platform::Ref<Enemy> held(enemy);
    switch (GetParam().moment) {
        case TargetMoment::BeforeItsFirstFrame:
            scene.Destroy(&enemy->Object());
            Run(1);
            break;
        case TargetMoment::AtTheEndOfAFrame:
            Run(30);
            ASSERT_EQ(soldier->Target(), &enemy->Object());
            scene.Destroy(&enemy->Object());
            Run(1);
            break;
        case TargetMoment::AfterADelay:
            Run(30);
            scene.Destroy(&enemy->Object(), 0.25f);
            Run(30);
            break;
        case TargetMoment::InsideItsKilledEvent:
            Run(30);
            ASSERT_EQ(soldier->Target(), &enemy->Object());
            enemy->OnKilled.Add(Platform::Delegate<Enemy*>::FromFunction([&](Enemy* e) {
                if (e) scene.Destroy(&e->Object());
            }));
            enemy->SetDamage(1000, true);
            Run(1);
            break;
        case TargetMoment::WhileAShotFlies:
            Run(30);
            ASSERT_GT(scene.FindObjectsOfType<Gameplay::Bullet>().size(), 0u);
            scene.Destroy(&enemy->Object());
            Run(1);
            break;
    }
    EXPECT_FALSE(held);
    EXPECT_EQ(soldier->Target(), nullptr);
    Run(120);  // shots in flight land somewhere or expire
    Enemy* next = MakeEnemy(scene, {3, 0, 5}, 1000);
    Run(60);
    EXPECT_EQ(soldier->Target(), &next->Object());
}

INSTANTIATE_TEST_SUITE_P(Moments, DanglingSoldierTargetTest,
                         ::testing::Values(TargetCase{"BeforeItsFirstFrame", TargetMoment::BeforeItsFirstFrame},
                                           TargetCase{"AtTheEndOfAFrame", TargetMoment::AtTheEndOfAFrame},
                                           TargetCase{"AfterADelay", TargetMoment::AfterADelay},
                                           TargetCase{"InsideItsKilledEvent", TargetMoment::InsideItsKilledEvent},
                                           TargetCase{"WhileAShotFlies", TargetMoment::WhileAShotFlies}),
                         [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

}  // namespace
