#include <gtest/gtest.h>

#include <vector>

#include "CombatObjects.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "platform/Animator.h"
#include "platform/Joystick.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"

using namespace CombatTest;
using Gameplay::Barrel;
using Gameplay::Character;
using Gameplay::Enemy;

namespace {

// The soldier standing at the origin inside a level object, facing +z, with the stick at rest,
// attack allowed, range 10, a muzzle with its flash and a bullet template that records each shot.
class CharacterAttackTest : public ::testing::Test {
protected:
    CharacterAttackTest() {
        Services::InstallForTests();
        level = scene.CreateObject("Level");
        stick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        body = scene.CreateObject("Soldier", level);
        body->SetTag("Player");
        body->SetLayer(9);
        animator = body->AddComponent<Animator>();
        muzzle = scene.CreateObject("Muzzle", body);
        muzzle->SetLocalPosition({0.4f, 1.0f, 0.8f});
        flash = scene.CreateObject("Flash", muzzle)->AddComponent<ParticleEffect>();
        flash->SetPlayOnAwake(false);
        flash->SetDuration(5.0f);  // long enough to still be playing at the next shot
        soldier = body->AddComponent<Character>();
        soldier->SetAnimator(animator);
        soldier->SetBulletSpawnPoint(muzzle);
        soldier->SetShootParticleSystem(flash);
        soldier->SetBulletTemplate(std::make_shared<CodeTemplate>([this](Scene& s, SceneObject* parent) {
            SceneObject* o = s.CreateObject("Shot", parent);
            Gameplay::Bullet* bullet = o->AddComponent<Gameplay::Bullet>();
            bullet->SetDamage(0);  // the tests watch the soldier, not his victims
            shots.push_back({s.GetTime().time, Ref<Gameplay::Bullet>(bullet)});
            return o;
        }));
        soldier->SetFireRate(2.0f);
        soldier->SetTurnSpeed(720.0f);
        soldier->SetAttackRange(10.0f);
        soldier->SetMinDistanceForShoot(1.0f);
        soldier->Setup(stick);
        soldier->AllowAttack = true;
    }

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    float Heading() const { return body->EulerAngles().y; }

    struct Shot {
        double time;
        Ref<Gameplay::Bullet> bullet;
    };

    Scene scene;
    SceneObject* level = nullptr;
    Joystick* stick = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    SceneObject* muzzle = nullptr;
    ParticleEffect* flash = nullptr;
    Character* soldier = nullptr;
    std::vector<Shot> shots;
};

// What stands about the soldier in one case of the target search, in creation order.
enum class Kind { Enemy, Barrel, BarrelWithEnemy, InactiveBarrelWithEnemy };
struct Thing {
    Kind kind;
    Vec3 at;
};
struct SearchCase {
    const char* name;
    std::vector<Thing> things;
    bool barrelAttackRequired;
    int expected;  // index into things, -1 for no target
};

TEST_F(CharacterAttackTest, TheTargetSearchPrefersBarrelsThenTheNearestEnemy) {
    const std::vector<SearchCase> cases = {
        {"a barrel with enemies about it beats a nearer enemy",
         {{Kind::Enemy, {0, 0, 4}}, {Kind::BarrelWithEnemy, {0, 0, 9}}}, false, 1},
        {"a barrel that takes no damage yet is no target",
         {{Kind::Enemy, {0, 0, 4}}, {Kind::InactiveBarrelWithEnemy, {0, 0, 9}}}, true, 0},
        {"a barrel without enemies is passed over",
         {{Kind::Enemy, {0, 0, 4}}, {Kind::Barrel, {0, 0, 9}}}, false, 0},
        {"unless the level asks for barrels", {{Kind::Enemy, {0, 0, 4}}, {Kind::Barrel, {0, 0, 9}}}, true, 1},
        {"the first qualifying barrel in range ends the search, even before a nearer one",
         {{Kind::BarrelWithEnemy, {0, 0, 8}}, {Kind::BarrelWithEnemy, {0, 0, -6}}}, false, 0},
        {"a barrel out of range leaves the nearer enemy",
         {{Kind::BarrelWithEnemy, {0, 0, 11}}, {Kind::Enemy, {0, 0, 4}}}, false, 1},
        {"an out-of-range barrel as best candidate and an enemy beyond range give nothing",
         {{Kind::Barrel, {0, 0, 11}}, {Kind::Enemy, {0, 0, -10.5f}}}, true, -1},
        {"an enemy nearer than the barrel out of range is taken",
         {{Kind::Barrel, {0, 0, 11}}, {Kind::Enemy, {0, 0, -9.5f}}}, true, 1},
        {"nothing nearer than a metre", {{Kind::Barrel, {0, 0, 0.9f}}, {Kind::Enemy, {0.9f, 0, 0}}, {Kind::Enemy, {0, 0, 7}}},
         true, 2},
        {"the nearest enemy", {{Kind::Enemy, {0, 0, 7}}, {Kind::Enemy, {3, 0, 0}}, {Kind::Enemy, {0, 0, -5}}}, false, 1},
        {"of two equally distant enemies the later one", {{Kind::Enemy, {3, 0, 4}}, {Kind::Enemy, {-3, 0, 4}}}, false, 1},
        {"the later one whichever side it stands", {{Kind::Enemy, {-3, 0, 4}}, {Kind::Enemy, {3, 0, 4}}}, false, 1},
        {"an enemy exactly at the range", {{Kind::Enemy, {0, 0, 10}}}, false, 0},
        {"nothing beyond the range", {{Kind::Enemy, {0, 0, 10.5f}}}, false, -1},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene fresh;
        // Each case in a scene of its own, with the soldier built the same way.
        SceneObject* self = fresh.CreateObject("Soldier");
        Character* searcher = self->AddComponent<Character>();
        searcher->SetAttackRange(10.0f);
        searcher->SetMinDistanceForShoot(1.0f);
        Joystick* rest = fresh.CreateObject("Joystick")->AddComponent<Joystick>();
        searcher->Setup(rest);
        searcher->AllowAttack = true;
        searcher->BarrelAttackRequired(c.barrelAttackRequired);
        std::vector<SceneObject*> made;
        for (const Thing& t : c.things) {
            if (t.kind == Kind::Enemy) {
                made.push_back(&MakeEnemy(fresh, t.at)->Object());
                continue;
            }
            Barrel* barrel = MakeBarrel(fresh, t.at, 1.0f);
            if (t.kind != Kind::InactiveBarrelWithEnemy) barrel->Activate();
            made.push_back(&barrel->Object());
            // The barrel's own enemy stands inside its volume, a little farther from the soldier.
            if (t.kind != Kind::Barrel) MakeEnemy(fresh, t.at * (1.0f + 0.5f / glm::length(t.at)));
        }
        fresh.Tick(FRAME);  // the physics step fills the barrels' lists, then the search runs
        SceneObject* const expected = c.expected < 0 ? nullptr : made[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(searcher->Target(), expected);
    }
}

TEST_F(CharacterAttackTest, ABarrelsDeadEnemiesAreDroppedDuringTheSearch) {
    Barrel* barrel = MakeBarrel(scene, {0, 0, 6});
    barrel->Activate();
    Enemy* inside = MakeEnemy(scene, {0, 0, 6.5f});
    Enemy* other = MakeEnemy(scene, {0, 0, 4});
    scene.Tick(FRAME);
    ASSERT_EQ(soldier->Target(), &barrel->Object());
    // The barrel's enemy dies: the soldier looks again and takes the other enemy.
    inside->SetDamage(1000, true);
    soldier->SetAttackRange(5.0f);  // drops the barrel at 6, so a new search runs
    scene.Tick(FRAME);
    scene.Tick(FRAME);
    EXPECT_EQ(barrel->ListedEnemiesCount(), 0u);
    EXPECT_EQ(soldier->Target(), &other->Object());
}

TEST_F(CharacterAttackTest, AKeptTargetStaysWithinItsBandAndIsDroppedOutsideIt) {
    Enemy* first = MakeEnemy(scene, {0, 0, 5});
    scene.Tick(FRAME);
    ASSERT_EQ(soldier->Target(), &first->Object());
    // A nearer enemy changes nothing while the first stays in the band.
    Enemy* nearer = MakeEnemy(scene, {0, 0, 2});
    Run(3);
    EXPECT_EQ(soldier->Target(), &first->Object());
    // Beyond the range: dropped, and the same frame's search takes the nearer one.
    first->Object().SetPosition({0, 0, 12});
    scene.Tick(FRAME);
    EXPECT_EQ(soldier->Target(), &nearer->Object());
    // Closer than minDistanceForShoot (and than the search's metre): dropped, nothing else qualifies.
    nearer->Object().SetPosition({0, 0, 0.8f});
    scene.Tick(FRAME);
    EXPECT_EQ(soldier->Target(), nullptr);
}

TEST_F(CharacterAttackTest, ADestroyedTargetIsNoTarget) {
    Enemy* enemy = MakeEnemy(scene, {0, 0, 5});
    Run(3);
    ASSERT_EQ(soldier->Target(), &enemy->Object());
    ASSERT_TRUE(animator->GetBool("Attack"));
    scene.Destroy(&enemy->Object());
    Run(2);
    EXPECT_EQ(soldier->Target(), nullptr);
    EXPECT_FALSE(animator->GetBool("Attack"));
}

TEST_F(CharacterAttackTest, TheFirstShotWaitsForTheTurnIntoTheFiringCone) {
    soldier->SetTurnSpeed(90.0f);  // 1.8 degrees a frame
    MakeEnemy(scene, {5, 0, 0});   // 90 degrees to his right
    scene.Tick(FRAME);             // the search
    EXPECT_TRUE(shots.empty());
    float headingAtFirstShot = -1.0f;
    for (int i = 0; i < 100 && shots.empty(); ++i) {
        scene.Tick(FRAME);
        if (!shots.empty()) headingAtFirstShot = Heading();
    }
    ASSERT_EQ(shots.size(), 1u);
    // He fires in the first frame his facing is within 15 degrees of the aim, not before.
    EXPECT_GT(headingAtFirstShot, 75.0f);
    EXPECT_LT(headingAtFirstShot, 75.0f + 1.8f + 1e-3f);
}

TEST_F(CharacterAttackTest, ATargetStraightAheadIsFiredAtFromTheNextFrame) {
    MakeEnemy(scene, {0, 0, 5});
    scene.Tick(FRAME);
    EXPECT_TRUE(shots.empty());
    scene.Tick(FRAME);
    EXPECT_EQ(shots.size(), 1u);
}

// The cone is measured against the full aim, pitch included: a target high above is never shot.
TEST_F(CharacterAttackTest, ATargetFarAboveHisHorizonIsAimedAtButNeverFiredAt) {
    Enemy* high = MakeEnemy(scene, {0, 4, 4});
    Run(50);
    EXPECT_EQ(soldier->Target(), &high->Object());
    EXPECT_TRUE(shots.empty());
    EXPECT_NEAR(body->Up().y, 1.0f, 1e-5f);  // he stays upright
}

TEST_F(CharacterAttackTest, AtFireRateTwoHeFiresAtMostEveryHalfSecond) {
    MakeEnemy(scene, {0, 0, 5});
    Run(151);  // three seconds after the search
    ASSERT_GE(shots.size(), 5u);
    EXPECT_LE(shots.size(), 6u);
    for (std::size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i].time - shots[i - 1].time, 0.5 - 1e-6);
    EXPECT_NEAR(soldier->FireCountdown(), shots.back().time + 0.5, 1e-6);
}

TEST_F(CharacterAttackTest, AShotLeavesTheMuzzleUnderHisParentForAPointOnHisFacingLine) {
    soldier->SetTurnSpeed(90.0f);
    Enemy* enemy = MakeEnemy(scene, {3, 1, 4});  // 5.1 m away, up and to the right
    for (int i = 0; i < 100 && shots.empty(); ++i) scene.Tick(FRAME);
    ASSERT_EQ(shots.size(), 1u);
    const Gameplay::Bullet* bullet = shots[0].bullet.Get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->Object().Parent(), level);
    const float distance = glm::length(enemy->Position() - body->Position());
    const Vec3 expected = body->Position() + body->Forward() * distance;
    EXPECT_NEAR(glm::distance(bullet->Target(), expected), 0.0f, 1e-3f);
    EXPECT_NEAR(bullet->Target().y, 0.0f, 1e-4f);  // at the height of his feet
}

TEST_F(CharacterAttackTest, TheMuzzleFlashStartsOverAtEveryShot) {
    MakeEnemy(scene, {0, 0, 5});
    Run(2);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(flash->IsPlaying());
    Run(20);
    EXPECT_GT(flash->TimeSincePlay(), 0.3f);
    for (int i = 0; i < 20 && shots.size() < 2; ++i) scene.Tick(FRAME);  // the next shot
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_LT(flash->TimeSincePlay(), 0.03f);
    // Without a flash he shoots all the same.
    soldier->SetShootParticleSystem(nullptr);
    Run(30);
    EXPECT_EQ(shots.size(), 3u);
}

// A tenth of full deflection makes him walk, and walking stops the firing.
TEST_F(CharacterAttackTest, TheStickFromATenthOfFullDeflectionStopsTheFiring) {
    struct Case {
        float deflection;
        bool fires;
    };
    MakeEnemy(scene, {0, 0, 5});
    for (const Case c : {Case{0.099f, true}, Case{0.1f, false}}) {
        SCOPED_TRACE(c.deflection);
        body->SetPosition({0, 0, 0});
        body->SetRotation(Math::Identity());
        stick->SetDirection({0, 0, c.deflection});
        const std::size_t before = shots.size();
        Run(60);
        EXPECT_EQ(shots.size() > before, c.fires);
        EXPECT_EQ(animator->GetBool("Idle"), c.fires);
        EXPECT_EQ(animator->GetBool("Movement"), !c.fires);
        EXPECT_EQ(animator->GetBool("Attack"), c.fires);
    }
}

TEST_F(CharacterAttackTest, HeHoldsFireWithoutPermissionWhenLockedOrWithoutAJoystick) {
    MakeEnemy(scene, {0, 0, 5});
    soldier->AllowAttack = false;
    Run(30);
    EXPECT_TRUE(shots.empty());
    EXPECT_EQ(soldier->Target(), nullptr);
    EXPECT_TRUE(animator->GetBool("Idle"));  // still standing
    soldier->AllowAttack = true;
    soldier->Locked = true;
    Run(30);
    EXPECT_TRUE(shots.empty());
    soldier->Locked = false;
    soldier->Setup(nullptr);
    Run(30);
    EXPECT_TRUE(shots.empty());
    soldier->Setup(stick);
    Run(2);
    EXPECT_EQ(shots.size(), 1u);
}

TEST_F(CharacterAttackTest, WinningStopsTheAttackPoseAndRuns) {
    MakeEnemy(scene, {0, 0, 5});
    Run(2);
    ASSERT_TRUE(animator->GetBool("Attack"));
    soldier->Win();
    EXPECT_FALSE(animator->GetBool("Attack"));
    EXPECT_TRUE(animator->GetBool("Movement"));
    EXPECT_TRUE(soldier->HasWon());
}

}  // namespace
