#include "combat/Bullet.h"

#include "platform/Collider.h"
#include "platform/Scene.h"

namespace Gameplay {

void Bullet::Start() { GetScene().Destroy(&Object(), LIFETIME); }

void Bullet::Update() { StepTowardTarget(); }

void Bullet::StepTowardTarget() {
    // The rotation stays as created; past the aim point the shot turns back and hovers about it.
    direction = target - Object().Position();
    const float length = glm::length(direction);
    if (length <= 0.0f) return;
    Object().SetPosition(Object().Position() + direction / length * speed * DeltaTime());
}

bool Bullet::IsTargetTag(const Platform::SceneObject& object) {
    return object.CompareTag("Enemy") || object.CompareTag("Barrel");
}

void Bullet::OnTriggerEnter(Platform::Collider& other) {
    if (IsTargetTag(other.Object())) HitTarget(other);
}

void Bullet::HitTarget(Platform::Collider& other) {
    for (Hittable* hit : other.Object().GetComponents<Hittable>()) hit->TakeHit(damage, Hittable::HitBy::Bullet);
    // Removal waits for the end of the frame, so a second target touched in the same step is hit too.
    GetScene().Destroy(&Object());
}

void Bullet::Describe(Platform::TypeBuilder<Bullet>& t) {
    t.Field("speed", &Bullet::speed);
    t.Field("damage", &Bullet::damage);
    t.Limit([](const Bullet& b, Platform::DataIssues& issues) {
        if (!(b.speed > 0.0f)) issues.Fail("/speed", "a positive speed in metres per second is expected");
        if (b.damage < 0) issues.Fail("/damage", "zero or more hit points are expected");
    });
}

}  // namespace Gameplay
