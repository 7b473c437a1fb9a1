#include "combat/Character.h"

#include "platform/Physics.h"
#include "platform/Scene.h"

namespace Gameplay {

using Platform::Vec3;

void Character::Start() { health = MAX_HEALTH; }

void Character::Setup(Platform::Joystick* value) { joystick = Platform::Ref<Platform::Joystick>(value); }

// One frame of the soldier: the probe, then the stick. Standing frames leave the fall velocity
// to grow; it is only applied in walking frames.
void Character::Update() {
    if (Locked) return;
    ProbeGround();
    const Platform::Joystick* stick = joystick.Get();
    if (!stick) return;
    direction = stick->Direction();
    // Once per frame, not scaled by the frame time: the soldier's fall is tuned to this.
    velocity.y += gravity;
    if (glm::length(direction) >= WALK_DEFLECTION) Walk(direction, DeltaTime());
}

void Character::ProbeGround() {
    const Platform::SceneObject* point = groundCheckPoint.Get();
    if (!point) {
        isGrounded = false;
        return;
    }
    // Trigger volumes (turret sites, the finish) are not ground to stand on.
    isGrounded = !GetScene()
                      .GetPhysics()
                      .OverlapSphere(point->Position(), groundDistance, static_cast<uint32_t>(groundMask),
                                     Platform::TriggerQuery::Ignore)
                      .empty();
    if (isGrounded && velocity.y < 0.0f) velocity.y = GROUNDED_FALL_SPEED;
}

void Character::Walk(const Vec3& stick, float dt) {
    Platform::SceneObject& self = Object();
    const float target = Platform::Math::Heading(stick);
    const float current = Platform::Math::ToEuler(self.Rotation()).y;
    const float heading = Platform::Math::SmoothDampAngle(current, target, turnSmoothVelocity, turnSmoothTime, dt);
    self.SetRotation(Platform::Math::FromEuler(Vec3(0.0f, heading, 0.0f)));
    Platform::CharacterController* controller = characterController.Get();
    if (!controller) return;
    controller->Move(stick * speed * dt);
    controller->Move(velocity * dt);
}

void Character::Win() {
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
        health = 0;
        OnKilled.Raise();
    }
}

void Character::Describe(Platform::TypeBuilder<Character>& t) {
    t.Field("characterController", &Character::characterController);
    t.Field("groundCheckPoint", &Character::groundCheckPoint);
    t.Field("groundDistance", &Character::groundDistance);
    t.Field("groundMask", &Character::groundMask);
    t.Field("speed", &Character::speed);
    t.Field("turnSmoothTime", &Character::turnSmoothTime);
    t.Field("gravity", &Character::gravity);
    t.Limit([](const Character& c, Platform::DataIssues& issues) {
        if (!(c.speed > 0.0f)) issues.Fail("/speed", "a walking speed above zero metres per second is expected");
        if (!(c.turnSmoothTime >= 0.0f)) issues.Fail("/turnSmoothTime", "zero or more seconds are expected");
        if (!(c.groundDistance >= 0.0f)) issues.Fail("/groundDistance", "zero or more metres are expected");
    });
}

}  // namespace Gameplay
