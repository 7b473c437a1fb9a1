#pragma once
// An enemy that runs at the soldier on the navigation mesh and hits him while he stands in its
// reach (its trigger volume). Every surviving hit halts it for half a second; at death it tells
// the wave handler, leaves its body behind for five seconds and goes at the end of the frame.
#include <string>

#include "combat/Hittable.h"
#include "platform/Event.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class Animator;
class NavAgent;
class ParticleEffect;
}  // namespace Platform

namespace Gameplay {

class Enemy : public Hittable {
    // What every fixed step reads, together next to the component's own fields (the walk over the
    // hook list reads those).
    Platform::Ref<Platform::NavAgent> agent;
    // The agent again when it sits on the enemy's own object (set on the first frame): it lives as
    // long as the enemy, so a step need not read its liveness record. Null: ask `agent`.
    Platform::NavAgent* ownAgent = nullptr;
    Platform::Ref<Platform::SceneObject> target;
    bool targetEntered = false;
    bool alreadyAttack = false;

public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Enemy>& t);

    /// Seconds a surviving hit halts the enemy, counted from the latest hit.
    static constexpr float KNOCK_BACK_SECONDS = 0.5f;
    /// Braking of the agent during a knock-back, metres per second squared.
    static constexpr float KNOCK_BACK_ACCELERATION = 10.0f;
    /// Seconds the body stays on the ground after death.
    static constexpr float BODY_LIFETIME = 5.0f;
    /// Seconds the body takes to grow to full size on the first frame.
    static constexpr float GROW_SECONDS = 0.25f;

    /// Raised with the enemy itself when a hit brings its health to 0 or below.
    Platform::Event<Enemy, Enemy*> OnKilled;

    /// Chases `value` (the soldier) and is ready to attack; null chases nothing.
    void SetTarget(Platform::SceneObject* value);
    /// Takes `damage` hit points; `isBullet` is false for explosions (projectiles, barrels).
    void SetDamage(int damage, bool isBullet);
    /// A shot's or a blast's hit: SetDamage, a bullet's with `isBullet`.
    void TakeHit(int damage, HitBy by) override { SetDamage(damage, by == HitBy::Bullet); }
    /// True once killed.
    bool Down() const override { return killed; }
    /// Halts the enemy: agent speed 0, no target, no running animation.
    void Stop();

    /// True once a hit brought health to 0 or below.
    bool Killed() const { return killed; }
    /// Hit points left; authored.
    int Health() const { return health; }
    void SetHealth(int value) { health = value; }
    /// Hit points one attack takes from the soldier; authored.
    int AttackDamage() const { return damage; }
    void SetAttackDamage(int value) { damage = value; }
    /// Seconds from an attack until the enemy is ready again; read once on the first frame.
    float TimeBetweenAttack() const { return timeBetweenAttack; }
    void SetTimeBetweenAttack(float seconds) { timeBetweenAttack = seconds; }
    /// What the enemy chases, or null (none yet, stopped, or gone).
    Platform::SceneObject* Target() const { return target.Get(); }
    /// True while the soldier is inside the enemy's reach.
    bool TargetEntered() const { return targetEntered; }
    /// True while the enemy is ready to attack.
    bool AlreadyAttack() const { return alreadyAttack; }
    /// Metres per second it runs when free to (its agent's top speed when it started; knock-backs
    /// and stops do not change it). 0 before its first frame.
    float RunSpeed() const { return agentSpeed; }
    /// Tag of the collider that counts as the soldier.
    const std::string& CharacterTag() const { return characterTag; }

    /// Authored links, for enemies built in code.
    void SetAgent(Platform::NavAgent* value);
    void SetAnimator(Platform::Animator* value);
    void SetGraphicContainer(Platform::SceneObject* value);
    void SetGraphic(Platform::SceneObject* value);
    void SetBloodPoolGrowingParticleSystem(Platform::ParticleEffect* value);
    void SetBloodDamageParticleSystem(Platform::ParticleEffect* value);

protected:
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    void Attack();
    /// Sends `walker` (the agent) toward `goal` (world metres) unless its destination is still close enough.
    void Chase(Platform::NavAgent& walker, const Platform::Vec3& goal);
    void Die(bool isBullet);
    void PlayBloodSplash();
    void LeaveBloodPool();
    void LeaveBody();
    void StartKnockBack();
    void CancelKnockBack();
    void SetMovement(bool value);
    void SetTriggerParameter(int id);
    Platform::Routine ResetAttack();
    Platform::Routine KnockBack();

    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<Platform::SceneObject> graphicContainer;
    Platform::Ref<Platform::ParticleEffect> bloodPoolGrowingParticleSystem;
    Platform::Ref<Platform::ParticleEffect> bloodDamageParticleSystem;
    Platform::Ref<Platform::SceneObject> graphic;
    int health = 10;
    int damage = 10;
    float timeBetweenAttack = 1.0f;
    float agentSpeed = 0.0f;
    float agentAngularSpeed = 0.0f;
    float agentAcceleration = 0.0f;
    std::string characterTag = "Player";
    bool killed = false;

    // Fixed on the first frame and used for the enemy's whole life.
    float attackPause = 0.0f;
    // Animator parameter ids, resolved on the first frame.
    bool parametersResolved = false;
    int movementId = 0;
    int attackId = 0;
    int reactionHitId = 0;
    int deathId = 0;
    // Knock-backs run under their own key, so a new hit cancels the old one and nothing else.
    const char knockBackKey = 0;
};

}  // namespace Gameplay
