#pragma once
// Turret sites built in code: two types of a few levels each, every level with its own model,
// turning head and muzzle, firing a shot template that counts its shots and records where each
// was sent. Enemies are bare tagged objects; the soldier is a sphere on layer 9.
#include <memory>
#include <string>
#include <vector>

#include "combat/Bullet.h"
#include "platform/Collider.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"
#include "turrets/ConstructionsHandler.h"

namespace TurretTest {

using namespace Gameplay;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vec3;

/// Frames of 1/64 s: build times and search intervals fall on whole frames.
constexpr float FRAME = 1.0f / 64.0f;
constexpr int FRAMES_PER_SECOND = 64;

/// Every shot the turrets fired, with the point each was sent at.
struct ShotLog {
    int created = 0;
    std::vector<Vec3> aimPoints;
};

/// A bullet that only remembers where it was sent.
class RecordingBullet : public Bullet {
public:
    std::shared_ptr<ShotLog> log;
    void Seek(const Vec3& point) override {
        Bullet::Seek(point);
        if (log) log->aimPoints.push_back(point);
    }
};

class ShotTemplate : public Platform::ObjectTemplate {
public:
    explicit ShotTemplate(std::shared_ptr<ShotLog> log) : log(std::move(log)) {}
    SceneObject* Build(Scene& scene, SceneObject* parent) const override {
        ++log->created;
        SceneObject* shot = scene.CreateObject("Shot", parent);
        shot->AddComponent<RecordingBullet>()->log = log;
        return shot;
    }
    const std::string& Source() const override { return source; }

private:
    std::shared_ptr<ShotLog> log;
    std::string source = "test shot";
};

/// The numbers of one turret level.
struct LevelPlan {
    int price = 0;
    float range = 10.0f;
    float minDistance = 1.0f;
    float turnSpeed = 90.0f;
    float fireRate = 2.0f;
    float interactionDistance = 3.0f;
};

/// A site at `position` offering both types, with `levels` for each.
struct Site {
    Construction* site = nullptr;
    SceneObject* indicator = nullptr;
    Platform::ParticleEffect* buildEffect = nullptr;
    Platform::SphereCollider* trigger = nullptr;
    /// The level options of each type, by type index.
    std::vector<ConstructionLevelOption*> levels[2];

    ConstructionLevelOption* Option(ConstructionType type, int level) const {
        return levels[static_cast<int>(type)][static_cast<std::size_t>(level)];
    }
    SceneObject* Container(ConstructionType type, int level) const { return Option(type, level)->Container.Get(); }
    SceneObject* Head(ConstructionType type, int level) const { return Option(type, level)->RotatedObject.Get(); }
};

class TurretTestBase {
public:
    TurretTestBase() : services(Platform::Services::InstallForTests()) {}

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    void TickSeconds(double seconds) { Tick(static_cast<int>(seconds * FRAMES_PER_SECOND + 0.5)); }

    Site MakeSite(const std::vector<LevelPlan>& plan = {LevelPlan{}, LevelPlan{5}, LevelPlan{9}},
                  const Vec3& position = Vec3(0.0f), SceneObject* parent = nullptr) {
        Site s;
        SceneObject* root = scene.CreateObject("Site " + std::to_string(++sites), parent ? parent : Holder());
        root->SetPosition(position);
        s.trigger = root->AddComponent<Platform::SphereCollider>();
        s.trigger->SetIsTrigger(true);
        s.trigger->SetRadius(1.5f);
        s.site = root->AddComponent<Construction>();
        s.indicator = scene.CreateObject("Indicator", root);
        s.indicator->SetLocalScale(Vec3(0.0f));
        s.buildEffect = scene.CreateObject("Build Effect", root)->AddComponent<Platform::ParticleEffect>();
        s.buildEffect->SetPlayOnAwake(false);
        s.buildEffect->SetDuration(1.5f);
        s.site->SetIndicator(s.indicator);
        s.site->SetUpgradingParticleSystem(s.buildEffect);
        s.site->SetInteractionTrigger(s.trigger);
        std::vector<ConstructionTypeOptions> entries;
        for (int type = 0; type < CONSTRUCTION_TYPE_COUNT; ++type) {
            ConstructionTypeOptions entry;
            entry.Type = static_cast<ConstructionType>(type);
            for (std::size_t i = 0; i < plan.size(); ++i) {
                SceneObject* levelObject = scene.CreateObject("Level " + std::to_string(i), root);
                auto* option = levelObject->AddComponent<ConstructionLevelOption>();
                const LevelPlan& p = plan[i];
                option->LevelNumber = static_cast<int>(i) + 1;
                option->Price = p.price;
                option->Range = p.range;
                option->MinDistanceForShoot = p.minDistance;
                option->TurnSpeed = p.turnSpeed;
                option->FireRate = p.fireRate;
                option->InteractionDistance = p.interactionDistance;
                SceneObject* model = scene.CreateObject("Model", levelObject);
                model->SetActive(false);
                SceneObject* head = scene.CreateObject("Head", model);
                SceneObject* muzzle = scene.CreateObject("Muzzle", head);
                muzzle->SetLocalPosition(Vec3(0.0f, 1.0f, 0.5f));
                auto* flash = scene.CreateObject("Flash", muzzle)->AddComponent<Platform::ParticleEffect>();
                flash->SetPlayOnAwake(false);
                option->Container = model;
                option->RotatedObject = head;
                option->BulletSpawnPoint = muzzle;
                option->ShootParticleSystem = flash;
                option->BulletTemplate = shotTemplate;
                entry.LevelOptions.emplace_back(option);
                s.levels[type].push_back(option);
            }
            entries.push_back(std::move(entry));
        }
        s.site->SetConstructionLevelOptions(std::move(entries));
        return s;
    }

    /// Chooses `type` and runs the 1.5 s build plus the frame that finishes it.
    void Build(const Site& s, ConstructionType type = ConstructionType::First) {
        s.site->Activate(type);
        TickSeconds(Construction::BUILD_SECONDS);
    }

    SceneObject* MakeEnemy(const Vec3& position) {
        SceneObject* enemy = scene.CreateObject("Enemy", Holder());
        enemy->SetTag("Enemy");
        enemy->SetPosition(position);
        return enemy;
    }

    SceneObject* Holder() {
        if (!holder) holder = scene.CreateObject("Zone");
        return holder;
    }

    Platform::Services::TestSet services;
    Scene scene;
    std::shared_ptr<ShotLog> shots = std::make_shared<ShotLog>();
    Platform::TemplateRef shotTemplate = std::make_shared<ShotTemplate>(shots);

private:
    SceneObject* holder = nullptr;
    int sites = 0;
};

}  // namespace TurretTest
