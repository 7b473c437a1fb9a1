#pragma once
// The soldier the player steers. While the stick is deflected he turns smoothly toward its heading
// and walks; while it rests he stands, picks a target (a barrel worth blowing up, or else the
// nearest enemy), turns to it and fires at his fire rate. He owns his health, reports hits,
// regeneration and death, and heals by himself a while after the last hit.
#include <string>
#include <vector>

#include "platform/Animator.h"
#include "platform/CharacterController.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Joystick.h"
#include "platform/LayerMask.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Barrel;

class Character : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Character>& t);

    /// Maximum (and starting) health in hit points.
    static constexpr int MAX_HEALTH = 100;
    /// Stick deflection (0..1) from which the soldier walks instead of standing.
    static constexpr float WALK_DEFLECTION = 0.1f;
    /// Vertical speed in metres per second the soldier keeps while standing on the ground, so he
    /// stays pressed onto it.
    static constexpr float GROUNDED_FALL_SPEED = -2.0f;
    /// Candidates nearer than this many metres are never taken: he would shoot his own feet.
    static constexpr float MIN_TARGET_DISTANCE = 1.0f;
    /// Degrees within which the soldier's facing must match the aim before he fires.
    static constexpr float FIRING_CONE = 15.0f;

    /// Raised after every hit with the new health (may be 0 or below).
    Platform::Event<Character, int> OnDamaged;
    /// Raised at each regeneration step with the new health, before it is capped (may exceed 100).
    Platform::Event<Character, int> OnHealthRegenerating;
    /// Raised when health reaches 0 or below (again at every further hit).
    Platform::Event<Character> OnKilled;

    /// While set the soldier does nothing at all; the controller sets it when a level ends.
    bool Locked = false;
    /// While clear the soldier never aims or fires; the level opens it for each fight.
    bool AllowAttack = false;

    /// Hands the soldier the on-screen joystick he is steered with.
    void Setup(Platform::Joystick* value);
    /// The level reached its finish: the soldier stops fighting and regenerating and runs.
    void Win();
    /// Barrels count as targets even without enemies near them while this is on.
    void BarrelAttackRequired(bool enabled);
    /// Takes `damage` hit points; a lethal hit leaves health at 0 and reports the death.
    void SetDamage(int damage);

    /// Current health in hit points.
    int Health() const { return health; }
    /// The joystick set by Setup, or null.
    Platform::Joystick* Joystick() const { return joystick.Get(); }
    /// True while barrels count as targets on their own.
    bool IsBarrelAttackRequired() const { return barrelAttackRequired; }
    /// True once Win was called.
    bool HasWon() const { return won; }
    /// True when this frame's ground probe touched ground.
    bool IsGrounded() const { return isGrounded; }
    /// True while the regeneration routine runs.
    bool IsRegenerating() const { return regeneration; }
    /// Walking speed at full deflection, metres per second.
    float Speed() const { return speed; }
    /// Fall velocity, metres per second; only its vertical part changes.
    const Platform::Vec3& Velocity() const { return velocity; }
    /// The object aimed at (an enemy or a barrel), or null.
    Platform::SceneObject* Target() const { return target.Get(); }
    /// Game time in seconds from which the next shot is allowed.
    double FireCountdown() const { return fireCountdown; }
    /// Shots per second.
    float FireRate() const { return fireRate; }
    /// Farthest distance in metres at which a target is taken and kept.
    float AttackRange() const { return attackRange; }
    /// A kept target nearer than this many metres is dropped.
    float MinDistanceForShoot() const { return minDistanceForShoot; }

    /// Authored links, for soldiers built in code.
    void SetCharacterController(Platform::CharacterController* value) {
        characterController = Platform::Ref<Platform::CharacterController>(value);
    }
    void SetGroundCheckPoint(Platform::SceneObject* value) { groundCheckPoint = Platform::Ref<Platform::SceneObject>(value); }
    void SetAnimator(Platform::Animator* value) { animator = Platform::Ref<Platform::Animator>(value); }
    void SetBulletTemplate(Platform::TemplateRef value) { bulletTemplate = std::move(value); }
    void SetBulletSpawnPoint(Platform::SceneObject* value) { bulletSpawnPoint = Platform::Ref<Platform::SceneObject>(value); }
    void SetShootParticleSystem(Platform::ParticleEffect* value) {
        shootParticleSystem = Platform::Ref<Platform::ParticleEffect>(value);
    }
    /// Ignored unless positive (metres per second).
    void SetSpeed(float value) {
        if (value > 0.0f) speed = value;
    }
    /// Shots per second; ignored unless positive.
    void SetFireRate(float value) {
        if (value > 0.0f) fireRate = value;
    }
    /// Aiming turn rate in degrees per second.
    void SetTurnSpeed(float value) { turnSpeed = value; }
    /// Metres.
    void SetAttackRange(float value) { attackRange = value; }
    /// Metres.
    void SetMinDistanceForShoot(float value) { minDistanceForShoot = value; }
    /// Seconds after the last non-lethal hit before healing starts; ignored unless positive.
    void SetRegenerationDelay(float value) {
        if (value > 0.0f) regenerationDelay = value;
    }
    /// Seconds between healing steps; read on the first frame.
    void SetRegenerationInterval(float value) { regenerationInterval = value; }
    /// Hit points per healing step.
    void SetRegenerationValue(int value) { regenerationValue = value; }

protected:
    void Start() override;
    void Update() override;

private:
    void CheckRegeneration();
    Platform::Routine Regeneration();
    void ProbeGround();
    void Walk(const Platform::Vec3& stick, float dt);
    void Stand();
    void AttackHandle();
    /// Turns toward the target; true once the facing is within the firing cone of the full aim.
    bool Aim(const Platform::Vec3& toTarget);
    void UpdateTarget();
    void Shoot(float targetDistance);
    void SetAnimatorBool(int id, bool value) const;

    Platform::Ref<Platform::CharacterController> characterController;
    Platform::Ref<Platform::Animator> animator;
    Platform::Ref<Platform::SceneObject> groundCheckPoint;
    float groundDistance = 0.4f;
    int groundMask = static_cast<int>(Platform::LayerMask::Of(0));
    float speed = 5.0f;
    float turnSmoothTime = 0.1f;
    float gravity = -9.81f;
    float turnSmoothVelocity = 0.0f;
    Platform::Vec3 direction{0.0f};
    Platform::Vec3 velocity{0.0f};
    // Code-built soldiers get sound values; authored ones always bring their own.
    float regenerationDelay = 3.0f;
    float regenerationInterval = 1.0f;
    int regenerationValue = 5;
    double timeAfterDamage = 0.0;
    float value = 0.0f;
    bool regeneration = false;
    Platform::TemplateRef bulletTemplate;
    Platform::Ref<Platform::SceneObject> bulletSpawnPoint;
    Platform::Ref<Platform::ParticleEffect> shootParticleSystem;
    float fireRate = 4.0f;
    float turnSpeed = 360.0f;
    float attackRange = 10.0f;
    float minDistanceForShoot = 1.0f;
    std::string enemyTag = "Enemy";
    Platform::Ref<Platform::SceneObject> target;
    std::vector<Platform::Ref<Platform::SceneObject>> enemiesTargets;
    std::vector<Platform::Ref<Barrel>> barrelsTargets;
    double fireCountdown = 0.0;
    int health = MAX_HEALTH;
    bool isGrounded = false;
    bool barrelAttackRequired = false;
    bool won = false;
    Platform::Ref<Platform::Joystick> joystick;

    // Fixed on the first frame: the wait between healing steps.
    float regenerationWait = 1.0f;
    // Resolved once, so a hit before the first frame still fires the right trigger.
    int idleId = Platform::Animator::StringToHash("Idle");
    int attackId = Platform::Animator::StringToHash("Attack");
    int movementId = Platform::Animator::StringToHash("Movement");
    int deathId = Platform::Animator::StringToHash("Death");
    int reactionHitId = Platform::Animator::StringToHash("ReactionHit");
    // Only drawn: the figure cheers once the level is won.
    int victoryId = Platform::Animator::StringToHash("Victory");
};

}  // namespace Gameplay
