#pragma once
// Small scenes built in code for the enemy, spawner and wave tests: an enemy made like the
// authored one, a soldier to chase, spawners under a zone that owns their list.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "platform/RunState.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace EnemiesTest {

using namespace Gameplay;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vec3;

constexpr float FRAME = 0.02f;
constexpr float TIME_SLACK = 0.011f;

/// An enemy as the authored template makes it: nav agent, reach, body with animator and graphic,
/// blood pool and splash.
struct EnemyParts {
    Enemy* enemy = nullptr;
    Platform::NavAgent* agent = nullptr;
    Platform::Animator* animator = nullptr;
    SceneObject* body = nullptr;
    SceneObject* graphic = nullptr;
    Platform::ParticleEffect* pool = nullptr;
    Platform::ParticleEffect* splash = nullptr;
};

inline Platform::ParticleEffect* AddEffect(Scene& scene, SceneObject* parent, const char* name) {
    auto* effect = scene.CreateObject(name, parent)->AddComponent<Platform::ParticleEffect>();
    effect->SetPlayOnAwake(false);
    effect->Stop();
    return effect;
}

inline EnemyParts BuildEnemy(Scene& scene, SceneObject* parent, int health = 10, float timeBetweenAttack = 1.0f) {
    EnemyParts p;
    SceneObject* o = scene.CreateObject("Enemy", parent);
    o->SetTag("Enemy");
    o->SetLayer(11);
    p.agent = o->AddComponent<Platform::NavAgent>();
    auto* reach = o->AddComponent<Platform::SphereCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(1.0f);
    p.body = scene.CreateObject("Body", o);
    p.animator = p.body->AddComponent<Platform::Animator>();
    p.graphic = scene.CreateObject("Model", p.body);
    p.graphic->SetLocalScale(Vec3(0.2f));
    p.pool = AddEffect(scene, o, "Blood Pool");
    p.splash = AddEffect(scene, o, "Blood Splash");
    p.enemy = o->AddComponent<Enemy>();
    p.enemy->SetHealth(health);
    p.enemy->SetAttackDamage(10);
    p.enemy->SetTimeBetweenAttack(timeBetweenAttack);
    p.enemy->SetAgent(p.agent);
    p.enemy->SetAnimator(p.animator);
    p.enemy->SetGraphicContainer(p.body);
    p.enemy->SetGraphic(p.graphic);
    p.enemy->SetBloodPoolGrowingParticleSystem(p.pool);
    p.enemy->SetBloodDamageParticleSystem(p.splash);
    return p;
}

/// The enemy a spawner releases: one hit point, so a test kills it with one bullet.
class EnemyTemplate : public Platform::ObjectTemplate {
public:
    SceneObject* Build(Scene& scene, SceneObject* parent) const override {
        return &BuildEnemy(scene, parent, 1).enemy->Object();
    }
    const std::string& Source() const override { return source; }

private:
    std::string source = "test enemy";
};

/// The soldier: tagged Player with a solid sphere the enemies' reach can see.
inline Character* BuildSoldier(Scene& scene, const Vec3& position) {
    SceneObject* o = scene.CreateObject("Soldier");
    o->SetTag("Player");
    o->SetLayer(9);
    o->SetPosition(position);
    o->AddComponent<Platform::SphereCollider>()->SetRadius(0.4f);
    return o->AddComponent<Character>();
}

/// A zone's object that owns the list of its spawners, as a level's zone does.
class SpawnerList : public Platform::Component {
public:
    std::vector<Platform::Ref<EnemySpawner>> spawners;
};

/// Services for tests and a clean slate of the game's static state.
class EnemiesTestBase {
public:
    EnemiesTestBase() : services(Platform::Services::InstallForTests()) { Platform::RunStatics::ResetAll(); }
    ~EnemiesTestBase() { Platform::RunStatics::ResetAll(); }

    /// Runs frames for `seconds` of game time.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    /// Runs frames until `done` holds, at most `seconds`; true when it held.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        for (int i = 0; i * FRAME < seconds; ++i) {
            if (done()) return true;
            scene.Tick(FRAME);
        }
        return done();
    }
    double Now() const { return scene.GetTime().time; }

    Platform::Services::TestSet services;
    Scene scene;
};

}  // namespace EnemiesTest
