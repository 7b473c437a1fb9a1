// One frame of a fight: many live enemies chasing the soldier over a navigation mesh (a flat
// yard with some walls). Each enemy is built as the authored one is: nav agent, solid body,
// reach trigger, animator, blood effects. The soldier walks a circle so the chase never settles.
// BuildFight makes the scene; turrets (or anything else a fight holds) join it through its hooks.
// With turrets: 30 sites of data/props/turret_site.json on a ring inside the soldier's circle,
// built alternately as guns and cannons, firing their authored shots. Enemies here take the hits
// and live on, so that the count stays what the benchmark says.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/FrontEndTypes.h"
#include "combat/Character.h"
#include "enemies/Enemy.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/KinematicBody.h"
#include "platform/NavAgent.h"
#include "platform/NavigationSource.h"
#include "platform/NavigationSurface.h"
#include "platform/DataLoader.h"
#include "platform/ParticleEffect.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"

using namespace Platform;
using Gameplay::Character;
using Gameplay::Construction;
using Gameplay::ConstructionType;
using Gameplay::Enemy;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float YARD_SIZE = 80.0f;
constexpr float SOLDIER_CIRCLE = 8.0f;   // metres
constexpr float SOLDIER_SPEED = 3.0f;    // metres per second
constexpr int WARM_UP_FRAMES = 60;
// Health no turret gets through in a benchmark's run.
constexpr int UNKILLABLE = 1'000'000'000;
constexpr int TURRET_COUNT = 30;
constexpr float TURRET_RING = 5.0f;  // metres from the yard's centre

/// A fight in a yard: the scene, its level root, the soldier and the live enemies.
struct Fight {
    Scene scene;
    SceneObject* level = nullptr;
    Character* soldier = nullptr;
    std::vector<Enemy*> enemies;
    std::vector<Construction*> turrets;
    float soldierAngle = 0.0f;  // radians along the soldier's circle

    /// Moves the soldier along his circle and runs one frame.
    void Frame() {
        soldierAngle += SOLDIER_SPEED / SOLDIER_CIRCLE * DT;
        soldier->Object().SetPosition(
            Vec3(std::sin(soldierAngle) * SOLDIER_CIRCLE, 0.0f, std::cos(soldierAngle) * SOLDIER_CIRCLE));
        scene.Tick(DT);
    }
};

/// What else a fight holds (turrets, barrels, ...), added to the level before its mesh is built.
using FightExtras = std::function<void(Fight&)>;

void AddBox(Fight& f, const Vec3& position, const Vec3& size) {
    SceneObject* o = f.scene.CreateObject("Box", f.level);
    o->SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<NavigationSource>();
}

ParticleEffect* AddEffect(Scene& scene, SceneObject* parent, const char* name) {
    auto* effect = scene.CreateObject(name, parent)->AddComponent<ParticleEffect>();
    effect->SetPlayOnAwake(false);
    effect->Stop();
    return effect;
}

/// An enemy as data/enemies/enemy.json makes it, chasing `target`.
Enemy* AddEnemy(Fight& f, const Vec3& position, SceneObject* target) {
    Scene& scene = f.scene;
    SceneObject* o = scene.CreateObject("Enemy", f.level);
    o->SetTag("Enemy");
    o->SetLayer(11);
    o->SetPosition(position);
    auto* agent = o->AddComponent<NavAgent>();
    agent->SetSpeed(3.0f);
    agent->SetAngularSpeed(360.0f);
    agent->SetAcceleration(12.0f);
    agent->SetRadius(0.4f);
    agent->SetHeight(1.8f);
    agent->SetStoppingDistance(0.9f);
    o->AddComponent<KinematicBody>();
    auto* body = o->AddComponent<CapsuleCollider>();
    body->SetRadius(0.4f);
    body->SetHeight(1.8f);
    body->SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    auto* reach = o->AddComponent<SphereCollider>();
    reach->SetIsTrigger(true);
    reach->SetRadius(1.1f);
    reach->SetCenter(Vec3(0.0f, 0.9f, 0.0f));
    SceneObject* graphics = scene.CreateObject("Body", o);
    auto* animator = graphics->AddComponent<Animator>();
    SceneObject* model = scene.CreateObject("Model", graphics);
    model->SetLocalScale(Vec3(0.2f));
    Enemy* enemy = o->AddComponent<Enemy>();
    enemy->SetHealth(UNKILLABLE);
    enemy->SetAttackDamage(0);  // the soldier must live through the whole run
    enemy->SetTimeBetweenAttack(1.2f);
    enemy->SetAgent(agent);
    enemy->SetAnimator(animator);
    enemy->SetGraphicContainer(graphics);
    enemy->SetGraphic(model);
    enemy->SetBloodPoolGrowingParticleSystem(AddEffect(scene, o, "Blood Pool"));
    enemy->SetBloodDamageParticleSystem(AddEffect(scene, o, "Blood Splash"));
    enemy->SetTarget(target);
    return enemy;
}

/// Builds the yard (80 x 80 m, walls round it and a dozen inside), the soldier in the middle,
/// `extras`, the navigation mesh, then `enemyCount` enemies in rings around the soldier; runs a
/// second of the fight so that every enemy is on its way.
std::unique_ptr<Fight> BuildFight(int enemyCount, const FightExtras& extras = {}) {
    Services::InstallForTests();
    auto f = std::make_unique<Fight>();
    f->level = f->scene.CreateObject("Level");
    auto* surface = f->level->AddComponent<NavigationSurface>();
    AddBox(*f, {0.0f, -0.5f, 0.0f}, {YARD_SIZE, 1.0f, YARD_SIZE});
    const float edge = YARD_SIZE * 0.5f;
    AddBox(*f, {-edge, 1.0f, 0.0f}, {0.5f, 2.0f, YARD_SIZE});
    AddBox(*f, {edge, 1.0f, 0.0f}, {0.5f, 2.0f, YARD_SIZE});
    AddBox(*f, {0.0f, 1.0f, -edge}, {YARD_SIZE, 2.0f, 0.5f});
    AddBox(*f, {0.0f, 1.0f, edge}, {YARD_SIZE, 2.0f, 0.5f});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;  // every 30 degrees
        const float r = 18.0f + static_cast<float>(i % 3) * 5.0f;
        AddBox(*f, {std::sin(a) * r, 1.0f, std::cos(a) * r}, {i % 2 ? 6.0f : 0.5f, 2.0f, i % 2 ? 0.5f : 6.0f});
    }
    SceneObject* soldier = f->scene.CreateObject("Soldier", f->level);
    soldier->SetTag("Player");
    soldier->SetLayer(9);
    soldier->SetPosition(Vec3(0.0f, 0.0f, SOLDIER_CIRCLE));
    soldier->AddComponent<SphereCollider>()->SetRadius(0.4f);
    f->soldier = soldier->AddComponent<Character>();
    if (extras) extras(*f);
    surface->BuildNavMesh();

    // Rings of enemies from 12 m outward, 1.2 m apart along each ring.
    float ring = 12.0f;
    int onRing = 0;
    for (int i = 0; i < enemyCount; ++i) {
        const int slots = static_cast<int>(2.0f * 3.14159f * ring / 1.2f);
        const float a = static_cast<float>(onRing) / static_cast<float>(slots) * 6.28318f;
        f->enemies.push_back(AddEnemy(*f, {std::sin(a) * ring, 0.0f, std::cos(a) * ring}, soldier));
        if (++onRing == slots) {
            onRing = 0;
            ring = std::min(ring + 1.2f, edge - 1.5f);
        }
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) f->Frame();
    return f;
}

/// Adds TURRET_COUNT built turret sites from the shipped data to the fight: the site template,
/// its authored turrets and shots. The build time runs out before the mesh is made, so the
/// turret models stand in it as they do in a level.
void AddTurrets(Fight& f) {
    const std::filesystem::path data = App::FindDataFolder();
    static DataLoader loader(App::SceneTypes());
    std::vector<DataFault> faults;
    const TemplateRef site = loader.LoadTemplate(data / "props" / "turret_site.json", faults);
    if (!site || !faults.empty()) return;
    for (int i = 0; i < TURRET_COUNT; ++i) {
        const float a = static_cast<float>(i) / TURRET_COUNT * 6.28318f;
        SceneObject* o = f.scene.Instantiate(*site, f.level);
        o->SetPosition(Vec3(std::sin(a) * TURRET_RING, 0.0f, std::cos(a) * TURRET_RING));
        if (auto* turret = o->GetComponent<Construction>()) {
            turret->Activate(i % 2 ? ConstructionType::Second : ConstructionType::First);
            f.turrets.push_back(turret);
        }
    }
    const int buildFrames = static_cast<int>((Construction::BUILD_SECONDS + 0.5f) / DT);
    for (int i = 0; i < buildFrames; ++i) f.scene.Tick(DT);
}

void RunFight(benchmark::State& state, bool turrets) {
    const auto fight = BuildFight(static_cast<int>(state.range(0)), turrets ? FightExtras(AddTurrets) : FightExtras{});
    if (turrets && static_cast<int>(fight->turrets.size()) != TURRET_COUNT) {
        state.SkipWithError("the turret site did not load");
        return;
    }
    for (auto _ : state) fight->Frame();
    int onMesh = 0;
    for (const Enemy* e : fight->enemies)
        if (const auto* agent = e->Object().GetComponent<NavAgent>(); agent && agent->IsOnNavMesh()) ++onMesh;
    state.counters["enemies"] = static_cast<double>(fight->enemies.size());
    state.counters["onMesh"] = onMesh;
    int firing = 0;
    for (const Construction* t : fight->turrets)
        if (t->Target()) ++firing;
    int alive = 0;
    for (const Enemy* e : fight->enemies)
        if (!e->Object().IsDestroying()) ++alive;
    state.counters["alive"] = alive;
    state.counters["turrets"] = static_cast<double>(fight->turrets.size());
    state.counters["firing"] = firing;
    state.counters["colliders"] = static_cast<double>(fight->scene.GetPhysics().ColliderCount());
}

// The fight with its 30 turrets, by the number of enemies: the cost should grow with it, no faster.
void BM_StressFrame(benchmark::State& state) { RunFight(state, true); }
BENCHMARK(BM_StressFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The enemies alone, to tell their share from the turrets'.
void BM_StressFrameNoTurrets(benchmark::State& state) { RunFight(state, false); }
BENCHMARK(BM_StressFrameNoTurrets)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
