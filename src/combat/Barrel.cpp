#include "combat/Barrel.h"

#include "platform/DataLimits.h"

#include <algorithm>
#include <climits>

#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace Gameplay {

void Barrel::Start() {
    if (activateOnStart) Activate();
}

void Barrel::Update() {
    if (!highlighting) return;
    if (Platform::MeshRenderer* mesh = renderer.Get()) mesh->GetMaterial().SetFloat(OUTLINE, outlineValue);
}

void Barrel::Activate() {
    if (activated) return;
    Object().SetTag(barrelTag);
    activated = true;
}

void Barrel::Highlighting() {
    if (Platform::MeshRenderer* mesh = renderer.Get()) mesh->GetMaterial().SetColor(OUTLINE_COLOR, outlineColor);
    if (Platform::ParticleEffect* effect = marker.Get()) effect->Play();
    highlighting = true;
}

bool Barrel::EnemiesInArea() {
    // A destroyed enemy reads empty; it is as dead as one that is still falling over.
    std::erase_if(enemiesInArea, [](const Platform::Ref<Hittable>& enemy) { return !enemy || enemy->Down(); });
    return !enemiesInArea.empty();
}

void Barrel::SetDamage(int damage) {
    if (!activated || destroyed) return;
    // Counted wide so that the "blow up now" damage cannot wrap a small health around.
    const long long left = static_cast<long long>(health) - damage;
    health = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
    if (health > 0) return;
    destroyed = true;
    // The level's handler blows the zone's other barrels up before this one's blast.
    OnDestroyed.Raise();
    Blast();
    LeaveExplosionEffect();
    GetScene().Destroy(&Object());
}

void Barrel::Destroy() {
    if (!destroyed) SetDamage(INT_MAX);
}

// Every enemy collider in reach takes the blast: an enemy with two colliders in reach takes it twice.
void Barrel::Blast() {
    const std::vector<Platform::Collider*> hits = GetScene().GetPhysics().OverlapSphere(Position(), rangeDefeat);
    for (Platform::Collider* hit : hits) {
        Platform::SceneObject& object = hit->Object();
        if (!object.CompareTag("Enemy")) continue;
        // Not a bullet: enemies the blast kills leave a blood pool.
        if (Hittable* enemy = object.GetComponent<Hittable>()) enemy->TakeHit(damage, HitBy::Blast);
    }
}

// The effect outlives the barrel: it moves to the barrel's parent where it is, and removes
// itself by its own settings once it has played.
void Barrel::LeaveExplosionEffect() {
    Platform::ParticleEffect* effect = destroyParticleSystem.Get();
    if (!effect) return;
    effect->Object().SetParent(Object().Parent(), true);
    if (!effect->IsPlaying()) effect->Play();
}

Hittable* Barrel::EnemyOn(const Platform::Collider& other) {
    const Platform::SceneObject& object = other.Object();
    return object.Layer() == ENEMY_LAYER ? object.GetComponent<Hittable>() : nullptr;
}

bool Barrel::IsListed(const Hittable* enemy) const {
    return std::any_of(enemiesInArea.begin(), enemiesInArea.end(),
                       [enemy](const Platform::Ref<Hittable>& listed) { return listed == enemy; });
}

void Barrel::OnTriggerEnter(Platform::Collider& other) {
    Hittable* enemy = EnemyOn(other);
    // An enemy with several colliders is listed once.
    if (!enemy || enemy->Down() || IsListed(enemy)) return;
    enemiesInArea.emplace_back(enemy);
}

void Barrel::OnTriggerExit(Platform::Collider& other) {
    const Hittable* enemy = EnemyOn(other);
    if (!enemy) return;
    std::erase_if(enemiesInArea, [enemy](const Platform::Ref<Hittable>& listed) { return listed == enemy; });
}

void Barrel::Describe(Platform::TypeBuilder<Barrel>& t) {
    t.Field("destroyParticleSystem", &Barrel::destroyParticleSystem);
    t.Field("marker", &Barrel::marker);
    t.Field("renderer", &Barrel::renderer);
    t.Field("activateOnStart", &Barrel::activateOnStart);
    t.Field("health", &Barrel::health);
    t.Field("damage", &Barrel::damage);
    t.Field("rangeDefeat", &Barrel::rangeDefeat);
    t.Field("outlineColor", &Barrel::outlineColor);
    t.Field("outlineValue", &Barrel::outlineValue);
    t.Field("barrelTag", &Barrel::barrelTag);
    t.Limit([](const Barrel& b, Platform::DataIssues& issues) {
        if (b.health <= 0) issues.Fail("/health", "a positive number of hit points is expected");
        if (!Platform::DataLimits::Within(b.rangeDefeat, 0.0f, Platform::DataLimits::MAX_EXTENT))
            issues.Fail("/rangeDefeat", "a blast radius from 0 to 1000 metres is expected");
    });
}

}  // namespace Gameplay
