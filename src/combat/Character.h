#pragma once
// The soldier the player steers. For now he holds his health, his flags and his events and walks
// by the joystick: turning smoothly toward the stick's heading, moving with his character
// controller, falling onto the ground. Still to come with the soldier's own work: aiming and
// shooting while the stick is at rest, health regeneration, the animator parameters and the
// muzzle flash.
#include "platform/CharacterController.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Joystick.h"
#include "platform/LayerMask.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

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

    /// Raised after every hit with the new health (may be 0 or below).
    Platform::Event<Character, int> OnDamaged;
    /// Raised at each regeneration step with the new health.
    Platform::Event<Character, int> OnHealthRegenerating;
    /// Raised when health reaches 0 or below.
    Platform::Event<Character> OnKilled;

    /// While set the soldier does nothing at all; the controller sets it when a level ends.
    bool Locked = false;
    /// While clear the soldier never aims or fires; the level opens it for each fight.
    bool AllowAttack = false;

    /// Hands the soldier the on-screen joystick he is steered with.
    void Setup(Platform::Joystick* value);
    /// The level reached its finish: the soldier stops fighting and regenerating.
    void Win();
    /// Barrels count as targets even without enemies near them while this is on.
    void BarrelAttackRequired(bool enabled);
    /// Takes `damage` hit points.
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
    /// Walking speed at full deflection, metres per second.
    float Speed() const { return speed; }
    /// Fall velocity, metres per second; only its vertical part changes.
    const Platform::Vec3& Velocity() const { return velocity; }

    /// Authored links, for soldiers built in code.
    void SetCharacterController(Platform::CharacterController* value) {
        characterController = Platform::Ref<Platform::CharacterController>(value);
    }
    void SetGroundCheckPoint(Platform::SceneObject* value) { groundCheckPoint = Platform::Ref<Platform::SceneObject>(value); }
    /// Ignored unless positive (metres per second).
    void SetSpeed(float value) {
        if (value > 0.0f) speed = value;
    }

protected:
    void Start() override;
    void Update() override;

private:
    void ProbeGround();
    void Walk(const Platform::Vec3& stick, float dt);

    Platform::Ref<Platform::CharacterController> characterController;
    Platform::Ref<Platform::SceneObject> groundCheckPoint;
    float groundDistance = 0.4f;
    int groundMask = static_cast<int>(Platform::LayerMask::Of(0));
    float speed = 5.0f;
    float turnSmoothTime = 0.1f;
    float gravity = -9.81f;
    float turnSmoothVelocity = 0.0f;
    Platform::Vec3 direction{0.0f};
    Platform::Vec3 velocity{0.0f};
    int health = MAX_HEALTH;
    bool isGrounded = false;
    bool barrelAttackRequired = false;
    bool regeneration = false;
    bool won = false;
    Platform::Ref<Platform::Joystick> joystick;
};

}  // namespace Gameplay
