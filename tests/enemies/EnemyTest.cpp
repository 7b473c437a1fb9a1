/*
 * Checks one enemy through its life: first frame, hits and knock-back, death, and attacks on a
 * soldier in reach. Tests build the enemy in a scene, act on it through SetTarget, SetDamage and
 * Stop, then step frames and read the agent, animator and effects for the outcome. Much of the
 * behaviour is timed, so checks sit shortly before and after a due moment. Loops over cases give
 * each case a scene of its own, so no enemy or clock time carries over.
 */
#include <gtest/gtest.h>

#include <climits>

#include "EnemiesFixture.h"

using namespace EnemiesTest;
using Platform::Animator;
using Platform::Delegate;

namespace {

class EnemyTest : public ::testing::Test, public EnemiesTestBase {};

// Health is authored and so is the damage of what hits; the subtraction must not wrap a
// deadly hit into a full heal, nor the other way round.
TEST_F(EnemyTest, ExtremeHealthAndDamageDoNotWrapAround) {
    struct Case {
        const char* what;
        int health;
        int damage;
        bool killed;
    };
    // In 32 bits, -2 - INT_MAX would wrap to INT_MAX, turning a deadly hit into full health, and
    // INT_MAX - (-1) would wrap to INT_MIN, killing an enemy that was never hurt.
    const Case cases[] = {
        {"a plain hit that kills", 1, 1, true},
        {"a plain hit that wounds", 5, 1, false},
        {"a deadly hit on low authored health", -2, INT_MAX, true},
        {"a negative hit on full health", INT_MAX, -1, false},
    };
    for (const Case& c : cases) {
        Scene local;
        // This enemy has no agent, animator or effects and never sees a frame, so SetDamage has to
        // cope without them.
        Enemy* enemy = local.CreateObject("Enemy")->AddComponent<Enemy>();
        enemy->SetHealth(c.health);
        enemy->SetDamage(c.damage, true);
        EXPECT_EQ(enemy->Killed(), c.killed) << c.what;
        EXPECT_EQ(enemy->Health() > 0, !c.killed) << c.what;
    }
}

TEST_F(EnemyTest, TheFirstFrameStartsTheRunAndGrowsTheBody) {
    SceneObject* soldier = scene.CreateObject("Soldier");
    EnemyParts p = BuildEnemy(scene, nullptr);
    p.agent->SetSpeed(4.0f);
    p.enemy->SetTarget(soldier);
    // Before its first frame the enemy has its target but runs no animation yet.
    EXPECT_EQ(p.enemy->Target(), soldier);
    EXPECT_TRUE(p.enemy->AlreadyAttack());
    EXPECT_FALSE(p.animator->GetBool("Movement"));
    scene.Tick(FRAME);
    EXPECT_TRUE(p.animator->GetBool("Movement"));
    // Thirteen more frames are enough for the model to grow from the 0.2 scale it is built with to
    // full size.
    RunFor(0.26f);
    EXPECT_EQ(p.graphic->LocalScale(), Vec3(1.0f));
    // Once started, a new target turns the running animation on at once.
    p.enemy->Stop();
    EXPECT_FALSE(p.animator->GetBool("Movement"));
    EXPECT_EQ(p.enemy->Target(), nullptr);
    EXPECT_EQ(p.agent->Speed(), 0.0f);
    // No frame runs between this call and the check, unlike the first SetTarget, whose animation
    // had to wait for the first frame.
    p.enemy->SetTarget(soldier);
    EXPECT_TRUE(p.animator->GetBool("Movement"));
}

// The two ways to die differ only in the blood: a bullet splashes, a blast leaves a pool.
TEST_F(EnemyTest, DeathStepsComeInTheirOrderForABulletAndForABlast) {
    struct Case {
        const char* what;
        bool isBullet;
        bool splash;
        bool pool;
    };
    const Case cases[] = {{"bullet", true, true, false}, {"blast", false, false, true}};
    for (const Case& c : cases) {
        Scene local;
        SceneObject* spawner = local.CreateObject("Spawner");
        spawner->SetPosition(Vec3(3.0f, 0.0f, 2.0f));
        SceneObject* soldier = local.CreateObject("Soldier");
        EnemyParts p = BuildEnemy(local, spawner, 10);
        // The spawner stands at (3, 0, 2), so the enemy's world position is (4, 0, 2). Body and
        // pool must keep that position when they move to another parent.
        p.enemy->Object().SetLocalPosition(Vec3(1.0f, 0.0f, 0.0f));
        p.enemy->SetTarget(soldier);
        local.Tick(FRAME);

        // Starts as true so that the check below also fails if the event is never raised.
        bool killedDuringRaise = true;
        int raised = 0;
        p.enemy->OnKilled.Add(Delegate<Enemy*>::FromFunction([&](Enemy* e) {
            ++raised;
            killedDuringRaise = e->Killed();
        }));
        // The raw pointers in p dangle once the objects are destroyed. These references turn false
        // instead, which lets the test ask later what is still there.
        const Platform::Ref<SceneObject> enemyObject(&p.enemy->Object());
        const Platform::Ref<SceneObject> body(p.body);
        const Platform::Ref<SceneObject> poolObject(&p.pool->Object());
        p.enemy->SetDamage(10, c.isBullet);

        EXPECT_EQ(raised, 1) << c.what;
        EXPECT_FALSE(killedDuringRaise) << c.what << ": OnKilled comes before Killed is set";
        EXPECT_TRUE(p.enemy->Killed()) << c.what;
        EXPECT_EQ(p.enemy->Target(), nullptr) << c.what;
        EXPECT_FALSE(p.animator->GetBool("Movement")) << c.what;
        EXPECT_EQ(p.animator->FiredCount(Animator::StringToHash("Death")), 1) << c.what;
        EXPECT_EQ(p.splash->IsPlaying(), c.splash) << c.what;
        EXPECT_EQ(p.pool->IsPlaying(), c.pool) << c.what;
        // Only a blast moves the pool out to the spawner. After a bullet it stays under the enemy
        // and goes away with it.
        EXPECT_EQ(poolObject->Parent() == spawner, c.pool) << c.what;
        if (c.pool) {
            EXPECT_EQ(poolObject->Position(), Vec3(4.0f, 0.0f, 2.0f)) << c.what;
        }
        EXPECT_EQ(body->Parent(), spawner) << c.what;
        EXPECT_EQ(body->Position(), Vec3(4.0f, 0.0f, 2.0f)) << c.what;

        // The enemy goes at the end of the frame, its body five seconds later; the pool stays.
        local.Tick(FRAME);
        EXPECT_FALSE(enemyObject) << c.what;
        EXPECT_TRUE(body) << c.what;
        // One frame has already run, so 245 more make 4.92 s, just short of the five seconds; the
        // next ten reach 5.12 s.
        for (int i = 0; i < 245; ++i) local.Tick(FRAME);
        EXPECT_TRUE(body) << c.what;
        for (int i = 0; i < 10; ++i) local.Tick(FRAME);
        EXPECT_FALSE(body) << c.what;
        EXPECT_EQ(static_cast<bool>(poolObject), c.pool) << c.what;
    }
}

TEST_F(EnemyTest, TwoHitsApartHaltTheEnemyUntilHalfASecondAfterTheSecond) {
    EnemyParts p = BuildEnemy(scene, nullptr, 10);
    p.agent->SetSpeed(3.5f);
    p.agent->SetAngularSpeed(120.0f);
    p.agent->SetAcceleration(8.0f);
    scene.Tick(FRAME);
    p.enemy->SetDamage(1, true);
    EXPECT_EQ(p.agent->Speed(), 0.0f);
    // The agent's values must be kept from before the first hit. Were they taken again at the
    // second, the zeros set here would be what is restored.
    EXPECT_EQ(p.agent->AngularSpeed(), 0.0f);
    EXPECT_EQ(p.agent->Acceleration(), Enemy::KNOCK_BACK_ACCELERATION);
    RunFor(0.3f);
    p.enemy->SetDamage(1, true);
    RunFor(0.3f);  // past the end of the first knock-back: its restoring step never runs
    EXPECT_EQ(p.agent->Speed(), 0.0f);
    // The second hit came at 0.3 s, so the restoring step is due at 0.8 s: the agent is still
    // halted at 0.78 s and moves again at 0.82 s.
    RunFor(0.18f);
    EXPECT_EQ(p.agent->Speed(), 0.0f);
    RunFor(0.04f);
    EXPECT_EQ(p.agent->Speed(), 3.5f);
    EXPECT_EQ(p.agent->AngularSpeed(), 120.0f);
    EXPECT_EQ(p.agent->Acceleration(), 8.0f);
    EXPECT_EQ(p.animator->FiredCount(Animator::StringToHash("ReactionHit")), 2);
    EXPECT_EQ(p.enemy->Health(), 8);
    // Only bullets splash.
    p.splash->Stop();
    // The splash was stopped first, because the earlier bullets had started it and it could still
    // be playing.
    p.enemy->SetDamage(1, false);
    EXPECT_FALSE(p.splash->IsPlaying());
}

class EnemyReachTest : public EnemyTest {
protected:
    EnemyReachTest() {
        // At 0.5 away with a radius of 0.4, the soldier's sphere starts 0.1 from the enemy, well
        // within its reach of 1.0.
        soldier = BuildSoldier(scene, Vec3(0.0f, 0.0f, 0.5f));
        p = BuildEnemy(scene, nullptr, 10, 1.0f);
        p.enemy->SetTarget(&soldier->Object());
    }
    // Attack damage is 10, so a soldier who has lost 20 health was hit twice. This reads the
    // soldier, so it cannot be used once he is destroyed.
    int Hits() const { return (Character::MAX_HEALTH - soldier->Health()) / 10; }
    void MoveSoldier(const Vec3& position) { soldier->Object().SetPosition(position); }

    Character* soldier = nullptr;
    EnemyParts p;
};

TEST_F(EnemyReachTest, TheSoldierInReachIsHitAtOnceAndThenOncePerPause) {
    RunFor(0.1f);
    EXPECT_EQ(Hits(), 1);
    EXPECT_TRUE(p.enemy->TargetEntered());
    EXPECT_EQ(p.animator->FiredCount(Animator::StringToHash("Attack")), 1);
    // The pause is 1.0 s from the first hit: still one hit at 0.98 s, the second by 1.08 s and the
    // third by 2.08 s.
    RunFor(0.88f);
    EXPECT_EQ(Hits(), 1);
    RunFor(0.1f);
    EXPECT_EQ(Hits(), 2);
    RunFor(1.0f);
    EXPECT_EQ(Hits(), 3);
}

TEST_F(EnemyReachTest, LeavingAndComingBackWithinThePauseBringsNoEarlierHit) {
    RunFor(0.1f);
    ASSERT_EQ(Hits(), 1);
    // At 5.0 away the nearest point of his sphere is 4.6 off, beyond the reach, so the enemy notes
    // him as gone.
    MoveSoldier(Vec3(0.0f, 0.0f, 5.0f));
    RunFor(0.2f);
    EXPECT_FALSE(p.enemy->TargetEntered());
    MoveSoldier(Vec3(0.0f, 0.0f, 0.5f));
    RunFor(0.2f);
    EXPECT_TRUE(p.enemy->TargetEntered());
    // The pause keeps running from the first hit while he is away: 0.96 s in there is still one
    // hit, and at 1.06 s the second has landed. Coming back neither restarts nor shortens it.
    RunFor(0.46f);
    EXPECT_EQ(Hits(), 1);
    RunFor(0.1f);
    EXPECT_EQ(Hits(), 2);
}

TEST_F(EnemyReachTest, AStoppedEnemyNeitherChasesNorAttacksAndAKnockBackStillRestoresItsAgent) {
    p.agent->SetSpeed(3.5f);
    scene.Tick(FRAME);
    p.enemy->SetDamage(1, true);
    p.enemy->Stop();
    RunFor(2.0f);
    EXPECT_EQ(Hits(), 0);
    // Reach is tracked apart from the target: the soldier still counts as entered, yet without a
    // target no attack follows.
    EXPECT_TRUE(p.enemy->TargetEntered());
    EXPECT_EQ(p.enemy->Target(), nullptr);
    // The knock-back that ends after Stop gives the agent its speeds back: it walks on to the
    // destination it was last given.
    EXPECT_EQ(p.agent->Speed(), 3.5f);
}

TEST_F(EnemyReachTest, AGoneTargetIsNoTarget) {
    // Target must then give null rather than a stale pointer. The test counts Attack triggers, as
    // the soldier's health can no longer be read.
    scene.Destroy(&soldier->Object());
    RunFor(2.0f);
    EXPECT_EQ(p.enemy->Target(), nullptr);
    EXPECT_EQ(p.animator->FiredCount(Animator::StringToHash("Attack")), 0);
}

}  // namespace
