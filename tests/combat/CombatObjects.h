#pragma once
// Small pieces the soldier's and the barrels' tests build their scenes from: enemies and barrels
// as the level data puts them, and templates shaped in code.
#include <functional>
#include <string>

#include "combat/Barrel.h"
#include "enemies/Enemy.h"
#include "platform/Collider.h"
#include "platform/Scene.h"

namespace CombatTest {

using namespace Platform;

/// One physics step a frame, so trigger volumes are current in every frame's update.
constexpr float FRAME = Time::FIXED_DELTA_TIME;

/// A template built by a function, so each test shapes its shot or effect in a line.
class CodeTemplate : public ObjectTemplate {
public:
    explicit CodeTemplate(std::function<SceneObject*(Scene&, SceneObject*)> build) : build(std::move(build)) {}
    SceneObject* Build(Scene& scene, SceneObject* parent) const override { return build(scene, parent); }
    const std::string& Source() const override { return source; }

private:
    std::function<SceneObject*(Scene&, SceneObject*)> build;
    std::string source = "test template";
};

/// An enemy as its template makes it: tag "Enemy", layer 11, a collider and the Enemy component.
inline Gameplay::Enemy* MakeEnemy(Scene& scene, const Vec3& at, int health = 100) {
    SceneObject* o = scene.CreateObject("Enemy");
    o->SetTag("Enemy");
    o->SetLayer(11);
    o->SetPosition(at);
    o->AddComponent<SphereCollider>()->SetRadius(0.3f);
    Gameplay::Enemy* enemy = o->AddComponent<Gameplay::Enemy>();
    enemy->SetHealth(health);
    return enemy;
}

/// A barrel with a solid body and a trigger volume of `areaRadius` metres around it.
inline Gameplay::Barrel* MakeBarrel(Scene& scene, const Vec3& at, float areaRadius = 1.0f, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject("Barrel", parent);
    o->SetPosition(at);
    o->AddComponent<CapsuleCollider>()->SetRadius(0.4f);
    auto* area = o->AddComponent<SphereCollider>();
    area->SetIsTrigger(true);
    area->SetRadius(areaRadius);
    return o->AddComponent<Gameplay::Barrel>();
}

}  // namespace CombatTest
