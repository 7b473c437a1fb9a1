#include "combat/Projectile.h"

#include "platform/DataLimits.h"

#include "combat/Hittable.h"
#include "platform/Collider.h"
#include "platform/ParticleEffect.h"
#include "platform/Physics.h"

namespace Gameplay {

void Projectile::Update() {
    if (glm::distance(Object().Position(), target) <= ARRIVAL_DISTANCE) HitTarget();
    else StepTowardTarget();
}

void Projectile::OnTriggerEnter(Platform::Collider& other) {
    if (!IsTargetTag(other.Object())) return;
    target = Object().Position();
    HitTarget();
}

void Projectile::HitTarget(Platform::Collider&) { HitTarget(); }

void Projectile::HitTarget() {
    // The object stays until the end of the frame and would meet its own aim point again in this
    // frame's update (or touch a second target in the same step): one blast per projectile.
    if (exploded) return;
    exploded = true;
    Platform::Scene& scene = GetScene();
    for (Platform::Collider* hit : scene.GetPhysics().OverlapSphere(Object().Position(), rangeDefeat)) {
        Platform::SceneObject& object = hit->Object();
        // An enemy takes it; a barrel only once activated (it ignores hits before).
        if (!IsTargetTag(object)) continue;
        if (Hittable* target = object.GetComponent<Hittable>()) target->TakeHit(damage, Hittable::HitBy::Blast);
    }
    if (explosionParticleSystem) {
        if (Platform::SceneObject* copy = scene.Instantiate(*explosionParticleSystem)) {
            copy->SetPosition(target + Platform::Vec3(0.0f, EFFECT_LIFT, 0.0f));
            Platform::ParticleEffect* effect = copy->GetComponentInChildren<Platform::ParticleEffect>();
            if (effect && !effect->IsPlaying()) effect->Play();
        }
    }
    scene.Destroy(&Object());
}

void Projectile::Describe(Platform::TypeBuilder<Projectile>& t) {
    t.Field("speed", &Projectile::speed);
    t.Field("damage", &Projectile::damage);
    t.Field("explosionParticleSystem", &Projectile::explosionParticleSystem);
    t.Field("rangeDefeat", &Projectile::rangeDefeat);
    t.Limit([](const Projectile& p, Platform::DataIssues& issues) {
        if (!(p.speed > 0.0f)) issues.Fail("/speed", "a positive speed in metres per second is expected");
        if (p.damage < 0) issues.Fail("/damage", "zero or more hit points are expected");
        if (!(p.rangeDefeat > 0.0f && p.rangeDefeat <= Platform::DataLimits::MAX_EXTENT))
            issues.Fail("/rangeDefeat", "a positive blast radius in metres, up to 1000, is expected");
    });
}

}  // namespace Gameplay
