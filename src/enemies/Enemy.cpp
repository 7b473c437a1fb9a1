#include "enemies/Enemy.h"

#include "platform/DataLimits.h"

#include <algorithm>
#include <climits>

#include "combat/Character.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace Gameplay {

using Platform::Ref;

namespace {
// An enemy sends its agent a new destination only once the soldier has moved off the last one
// by this share of the distance between them, within the bounds below. A far enemy steering by
// a point a few centimetres behind him looks no different, and the crowd is spared a path
// search per enemy per step while the soldier walks.
constexpr float REPLAN_SHARE = 0.05f;
constexpr float REPLAN_MIN_METRES = 0.05f;
constexpr float REPLAN_MAX_METRES = 1.0f;
}  // namespace

void Enemy::Start() {
    // 1. The attack pause is read once; later changes of the field do not reach a live enemy.
    attackPause = timeBetweenAttack;
    // 2. Parameter names become ids.
    movementId = Platform::Animator::StringToHash("Movement");
    attackId = Platform::Animator::StringToHash("Attack");
    reactionHitId = Platform::Animator::StringToHash("ReactionHit");
    deathId = Platform::Animator::StringToHash("Death");
    parametersResolved = true;
    // 3. The body pops out of the portal.
    if (graphic) Platform::Tweens::Scale(*graphic, Platform::Vec3(1.0f), GROW_SECONDS);
    // 4. What a knock-back puts back.
    if (agent) {
        if (&agent->Object() == &Object()) ownAgent = agent.Get();
        agentSpeed = agent->Speed();
        agentAngularSpeed = agent->AngularSpeed();
        agentAcceleration = agent->Acceleration();
    }
    // 5. Off it runs.
    SetMovement(true);
}

void Enemy::SetTarget(Platform::SceneObject* value) {
    target = Ref<Platform::SceneObject>(value);
    alreadyAttack = true;
    // A fresh enemy gets "Movement" on its first frame instead.
    if (parametersResolved) SetMovement(true);
}

void Enemy::FixedUpdate() {
    Platform::SceneObject* chased = target.Get();
    if (!chased) return;
    Platform::NavAgent* walker = ownAgent ? ownAgent : agent.Get();
    if (walker && walker->Enabled()) Chase(*walker, chased->Position());
    if (targetEntered && alreadyAttack) Attack();
}

void Enemy::Chase(Platform::NavAgent& walker, const Platform::Vec3& goal) {
    // Without a path (none yet, refused, or forgotten by a disabled agent) every step asks again.
    // The tolerance lies within its bounds, so the enemy's own place (its object, which the crowd
    // moved since the last read) is read only for a miss between them.
    const float off = Platform::Math::Distance(walker.Destination(), goal);
    if (off <= REPLAN_MAX_METRES && walker.HasPath()) {
        if (off <= REPLAN_MIN_METRES) return;
        const float tolerance = std::clamp(REPLAN_SHARE * Platform::Math::Distance(Object().Position(), goal),
                                           REPLAN_MIN_METRES, REPLAN_MAX_METRES);
        if (off <= tolerance) return;
    }
    walker.SetDestination(goal);
}

void Enemy::Attack() {
    SetTriggerParameter(attackId);
    if (Platform::SceneObject* chased = target.Get())
        if (Character* soldier = chased->GetComponent<Character>()) soldier->SetDamage(damage);
    // The pause runs on even if the soldier steps out of reach meanwhile.
    alreadyAttack = false;
    StartRoutine(ResetAttack());
}

Platform::Routine Enemy::ResetAttack() {
    co_await Platform::Wait(attackPause);
    alreadyAttack = true;
}

void Enemy::SetDamage(int damageTaken, bool isBullet) {
    // Counted wide, as the barrel does: authored health and damage must not wrap around.
    const long long left = static_cast<long long>(health) - damageTaken;
    health = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
    CancelKnockBack();
    if (isBullet) PlayBloodSplash();
    if (health > 0) {
        StartKnockBack();
        return;
    }
    // A second deadly hit in the same frame goes through these steps again; the wave handler has
    // let go of the enemy by then, so nothing is counted twice.
    Die(isBullet);
}

void Enemy::Die(bool isBullet) {
    OnKilled.Raise(this);
    killed = true;
    Stop();
    if (!isBullet) LeaveBloodPool();
    SetTriggerParameter(deathId);
    LeaveBody();
    GetScene().Destroy(&Object());
}

void Enemy::PlayBloodSplash() {
    Platform::ParticleEffect* splash = bloodDamageParticleSystem.Get();
    if (!splash) return;
    if (splash->IsPlaying()) splash->Stop();
    splash->Play();
}

void Enemy::LeaveBloodPool() {
    Platform::ParticleEffect* pool = bloodPoolGrowingParticleSystem.Get();
    if (!pool) return;
    // The pool stays on the ground under the spawner; nobody removes it before the level goes.
    pool->Object().SetParent(Object().Parent(), true);
    if (!pool->IsPlaying()) pool->Play();
}

void Enemy::LeaveBody() {
    Platform::SceneObject* body = graphicContainer.Get();
    if (!body) return;
    body->SetParent(Object().Parent(), true);
    GetScene().Destroy(body, BODY_LIFETIME);
}

void Enemy::Stop() {
    if (agent) agent->SetSpeed(0.0f);
    target.Reset();
    SetMovement(false);
}

void Enemy::StartKnockBack() {
    GetScene().Routines().Start(KnockBack(), &knockBackKey, Life());
}

void Enemy::CancelKnockBack() { GetScene().Routines().StopAll(&knockBackKey); }

Platform::Routine Enemy::KnockBack() {
    SetTriggerParameter(reactionHitId);
    if (agent) {
        agent->SetSpeed(0.0f);
        agent->SetAngularSpeed(0.0f);
        agent->SetAcceleration(KNOCK_BACK_ACCELERATION);
    }
    co_await Platform::Wait(KNOCK_BACK_SECONDS);
    // Restored even after Stop: the agent then walks on to the last destination it was given.
    if (agent) {
        agent->SetSpeed(agentSpeed);
        agent->SetAngularSpeed(agentAngularSpeed);
        agent->SetAcceleration(agentAcceleration);
    }
}

void Enemy::OnTriggerEnter(Platform::Collider& other) {
    if (other.Object().CompareTag(characterTag)) targetEntered = true;
}

void Enemy::OnTriggerExit(Platform::Collider& other) {
    if (other.Object().CompareTag(characterTag)) targetEntered = false;
}

void Enemy::SetMovement(bool value) {
    if (parametersResolved && animator) animator->SetBool(movementId, value);
}

void Enemy::SetTriggerParameter(int id) {
    if (parametersResolved && animator) animator->SetTrigger(id);
}

void Enemy::SetAgent(Platform::NavAgent* value) {
    agent = Ref<Platform::NavAgent>(value);
    ownAgent = nullptr;  // each step asks the Ref from now on
}
void Enemy::SetAnimator(Platform::Animator* value) { animator = Ref<Platform::Animator>(value); }
void Enemy::SetGraphicContainer(Platform::SceneObject* value) { graphicContainer = Ref<Platform::SceneObject>(value); }
void Enemy::SetGraphic(Platform::SceneObject* value) { graphic = Ref<Platform::SceneObject>(value); }
void Enemy::SetBloodPoolGrowingParticleSystem(Platform::ParticleEffect* value) {
    bloodPoolGrowingParticleSystem = Ref<Platform::ParticleEffect>(value);
}
void Enemy::SetBloodDamageParticleSystem(Platform::ParticleEffect* value) {
    bloodDamageParticleSystem = Ref<Platform::ParticleEffect>(value);
}

void Enemy::Describe(Platform::TypeBuilder<Enemy>& t) {
    t.Field("agent", &Enemy::agent);
    t.Field("animator", &Enemy::animator);
    t.Field("graphicContainer", &Enemy::graphicContainer);
    t.Field("bloodPoolGrowingParticleSystem", &Enemy::bloodPoolGrowingParticleSystem);
    t.Field("bloodDamageParticleSystem", &Enemy::bloodDamageParticleSystem);
    t.Field("graphic", &Enemy::graphic);
    t.Field("health", &Enemy::health);
    t.Field("damage", &Enemy::damage);
    t.Field("timeBetweenAttack", &Enemy::timeBetweenAttack);
    t.Field("characterTag", &Enemy::characterTag);
    t.Limit([](const Enemy& e, Platform::DataIssues& issues) {
        if (!e.agent) issues.Fail("/agent", "the navigation agent that moves the enemy is required");
        if (e.health <= 0) issues.Fail("/health", "a positive number of hit points");
        if (e.damage < 0) issues.Fail("/damage", "zero or more hit points per attack");
        if (!(e.timeBetweenAttack > 0.0f && e.timeBetweenAttack <= Platform::DataLimits::MAX_DURATION))
            issues.Fail("/timeBetweenAttack", "a positive pause in seconds, up to 3600");
        if (e.characterTag.empty()) issues.Fail("/characterTag", "the tag of the soldier's object");
    });
}

}  // namespace Gameplay
