#include "combat/Character.h"

#include <limits>

#include "combat/Barrel.h"
#include "combat/Shot.h"
#include "platform/DataLimits.h"
#include "platform/Physics.h"

namespace Gameplay {

using Platform::Vec3;

void Character::Start() {
    health = MAX_HEALTH;
    // The healing wait is prepared once and reused for every step.
    regenerationWait = regenerationInterval;
}

void Character::Setup(Platform::Joystick* value) { joystick = Platform::Ref<Platform::Joystick>(value); }

// One frame of the soldier: healing, the probe, then the stick. Standing frames leave the fall
// velocity to grow; it is only applied in walking frames.
void Character::Update() {
    if (Locked) return;
    CheckRegeneration();
    ProbeGround();
    const Platform::Joystick* stick = joystick.Get();
    if (!stick) return;
    direction = stick->Direction();
    // Once per frame, not scaled by the frame time: the soldier's fall is tuned to this.
    velocity.y += gravity;
    if (glm::length(direction) >= WALK_DEFLECTION) Walk(direction, DeltaTime());
    else Stand();
}

void Character::CheckRegeneration() {
    if (regeneration || health >= MAX_HEALTH) return;
    value = static_cast<float>((GameTime() - timeAfterDamage) / regenerationDelay);
    if (value >= 1.0f) StartRoutine(Regeneration());
}

// The first step heals at once; each later one follows after one interval.
Platform::Routine Character::Regeneration() {
    regeneration = true;
    while (health < MAX_HEALTH && regeneration) {
        health += regenerationValue;
        // The health item shows the raw sum; the cap comes after.
        OnHealthRegenerating.Raise(health);
        if (health >= MAX_HEALTH) {
            health = MAX_HEALTH;
            regeneration = false;
            co_return;
        }
        co_await Platform::Wait(regenerationWait);
    }
}

void Character::ProbeGround() {
    const Platform::SceneObject* point = groundCheckPoint.Get();
    if (!point) {
        isGrounded = false;
        return;
    }
    // Trigger volumes (turret sites, the finish, barrels' areas) are not ground to stand on.
    // Asked every frame: the check that builds no list.
    isGrounded = GetScene().GetPhysics().CheckSphere(point->Position(), groundDistance,
                                                     static_cast<uint32_t>(groundMask), Platform::TriggerQuery::Ignore);
    if (isGrounded && velocity.y < 0.0f) velocity.y = GROUNDED_FALL_SPEED;
}

void Character::Walk(const Vec3& stick, float dt) {
    SetAnimatorBool(idleId, false);
    SetAnimatorBool(attackId, false);
    SetAnimatorBool(movementId, true);
    Platform::SceneObject& self = Object();
    const float heading = Platform::Math::Heading(stick);
    const float current = Platform::Math::ToEuler(self.Rotation()).y;
    const float turned = Platform::Math::SmoothDampAngle(current, heading, turnSmoothVelocity, turnSmoothTime, dt);
    self.SetRotation(Platform::Math::FromEuler(Vec3(0.0f, turned, 0.0f)));
    Platform::CharacterController* controller = characterController.Get();
    if (!controller) return;
    controller->Move(stick * speed * dt);
    controller->Move(velocity * dt);
}

void Character::Stand() {
    // A turret built where he stands grows round him: he steps out of it to the nearest free spot.
    if (Platform::CharacterController* controller = characterController.Get()) controller->Depenetrate();
    SetAnimatorBool(idleId, true);
    SetAnimatorBool(movementId, false);
    if (AllowAttack) AttackHandle();
}

// A kept target costs one distance test a frame; the scene is searched only without one.
void Character::AttackHandle() {
    if (const Platform::SceneObject* kept = target.Get()) {
        const Vec3 toTarget = kept->Position() - Position();
        const float distance = glm::length(toTarget);
        if (distance < minDistanceForShoot || distance > attackRange) {
            target.Reset();
        } else {
            const bool onAim = Aim(toTarget);
            if (onAim && GameTime() >= fireCountdown) {
                SetAnimatorBool(attackId, true);
                fireCountdown = GameTime() + 1.0 / fireRate;
                Shoot(distance);
            }
            return;
        }
    } else {
        SetAnimatorBool(attackId, false);
    }
    UpdateTarget();
}

bool Character::Aim(const Vec3& toTarget) {
    Platform::SceneObject& self = Object();
    // The full aim keeps its pitch: a target far above or below his horizon is never fired at.
    const Platform::Quat aim = Platform::Math::LookRotation(toTarget, Platform::Math::UP);
    const Platform::Quat turned = Platform::Math::RotateTowards(self.Rotation(), aim, DeltaTime() * turnSpeed);
    self.SetRotation(Platform::Math::FromEuler(Vec3(0.0f, Platform::Math::ToEuler(turned).y, 0.0f)));
    return Platform::Math::Angle(self.Rotation(), aim) < FIRING_CONE;
}

// Barrels first: one within range with enemies about it (or any, when the level asks for
// barrels) is taken at once, even over a nearer enemy. Otherwise the nearest enemy wins, the
// later one of equally distant enemies.
void Character::UpdateTarget() {
    const Vec3 here = Position();
    Platform::Scene& scene = GetScene();
    enemiesTargets.clear();
    scene.ForEachObjectWithTag(enemyTag, [this](Platform::SceneObject& enemy) { enemiesTargets.emplace_back(&enemy); });
    barrelsTargets.clear();
    // Only barrels that take damage: bullets pass through the others, and a barrel never moves
    // out of range, so aiming at one would hold his fire for good.
    for (Barrel* barrel : scene.FindObjectsOfType<Barrel>())
        if (barrel->Activated()) barrelsTargets.emplace_back(barrel);

    Platform::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const Platform::Ref<Barrel>& entry : barrelsTargets) {
        Barrel* barrel = entry.Get();
        if (!barrel) continue;
        const float distance = Platform::Math::Distance(here, barrel->Position());
        if (distance < MIN_TARGET_DISTANCE || distance > bestDistance) continue;
        // Asked only of barrels near enough; asking also clears the dead out of its list.
        const bool enemiesAround = barrel->EnemiesInArea();
        if (!enemiesAround && !barrelAttackRequired) continue;
        best = &barrel->Object();
        bestDistance = distance;
        if (distance <= attackRange) {
            target = Platform::Ref<Platform::SceneObject>(best);
            return;
        }
    }
    for (const Platform::Ref<Platform::SceneObject>& entry : enemiesTargets) {
        Platform::SceneObject* enemy = entry.Get();
        if (!enemy) continue;
        const float distance = Platform::Math::Distance(here, enemy->Position());
        if (distance < MIN_TARGET_DISTANCE || distance > bestDistance) continue;
        best = enemy;
        bestDistance = distance;
    }
    if (best && bestDistance <= attackRange) target = Platform::Ref<Platform::SceneObject>(best);
}

// The shot flies along his facing line, at the height of his feet, as far as the target is.
void Character::Shoot(float targetDistance) {
    const Platform::SceneObject* muzzle = bulletSpawnPoint.Get();
    const Vec3 aimPoint = Position() + Object().Forward() * targetDistance;
    if (muzzle) FireShot(bulletTemplate, *muzzle, Object().Parent(), aimPoint);
    if (Platform::ParticleEffect* flash = shootParticleSystem.Get()) {
        // A flash still showing starts over, so every shot has its own.
        if (flash->IsPlaying()) flash->Stop();
        flash->Play();
    }
}

void Character::Win() {
    SetAnimatorBool(attackId, false);
    SetAnimatorBool(movementId, true);
    SetAnimatorBool(victoryId, true);
    regeneration = false;
    won = true;
    StopAllRoutines();
}

void Character::BarrelAttackRequired(bool enabled) { barrelAttackRequired = enabled; }

void Character::SetDamage(int damage) {
    regeneration = false;
    StopAllRoutines();
    health -= damage;
    OnDamaged.Raise(health);
    if (health <= 0) {
        // Dead is not a state of its own: every further hit reports the death again.
        health = 0;
        if (Platform::Animator* body = animator.Get()) body->SetTrigger(deathId);
        OnKilled.Raise();
        return;
    }
    // The figure flashes and flinches as an enemy's does (drawn from the trigger alone).
    if (Platform::Animator* body = animator.Get()) body->SetTrigger(reactionHitId);
    timeAfterDamage = GameTime();
}

void Character::SetAnimatorBool(int id, bool on) const {
    if (Platform::Animator* body = animator.Get()) body->SetBool(id, on);
}

void Character::Describe(Platform::TypeBuilder<Character>& t) {
    t.Field("characterController", &Character::characterController);
    t.Field("animator", &Character::animator);
    t.Field("groundCheckPoint", &Character::groundCheckPoint);
    t.Field("groundDistance", &Character::groundDistance);
    t.Field("groundMask", &Character::groundMask);
    t.Field("speed", &Character::speed);
    t.Field("turnSmoothTime", &Character::turnSmoothTime);
    t.Field("gravity", &Character::gravity);
    t.Field("regenerationDelay", &Character::regenerationDelay);
    t.Field("regenerationInterval", &Character::regenerationInterval);
    t.Field("regenerationValue", &Character::regenerationValue);
    t.Field("bulletTemplate", &Character::bulletTemplate);
    t.Field("bulletSpawnPoint", &Character::bulletSpawnPoint);
    t.Field("shootParticleSystem", &Character::shootParticleSystem);
    t.Field("fireRate", &Character::fireRate);
    t.Field("turnSpeed", &Character::turnSpeed);
    t.Field("attackRange", &Character::attackRange);
    t.Field("minDistanceForShoot", &Character::minDistanceForShoot);
    t.Field("enemyTag", &Character::enemyTag);
    t.Limit([](const Character& c, Platform::DataIssues& issues) {
        if (!(c.speed > 0.0f)) issues.Fail("/speed", "a walking speed above zero metres per second is expected");
        if (!(c.turnSmoothTime >= 0.0f)) issues.Fail("/turnSmoothTime", "zero or more seconds are expected");
        if (!(c.groundDistance >= 0.0f)) issues.Fail("/groundDistance", "zero or more metres are expected");
        if (!(c.fireRate > 0.0f && c.fireRate <= Platform::DataLimits::MAX_RATE))
            issues.Fail("/fireRate", "a fire rate above zero shots per second, up to 100, is expected");
        if (!Platform::DataLimits::Within(c.attackRange, 0.0f, Platform::DataLimits::MAX_EXTENT))
            issues.Fail("/attackRange", "from 0 to 1000 metres is expected");
        if (!(c.regenerationDelay > 0.0f && c.regenerationDelay <= Platform::DataLimits::MAX_DURATION))
            issues.Fail("/regenerationDelay", "a regeneration delay above zero seconds, up to 3600, is expected");
    });
}

}  // namespace Gameplay
