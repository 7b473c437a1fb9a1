// The soldier's target search among 1000 tagged enemies and 20 activated barrels. With everything out of
// his range he searches the whole scene in every standing frame (the worst case); with a kept
// target he only measures his distance to it. Run: build/bin/bench_SoldierBench
#include <benchmark/benchmark.h>

#include "combat/Barrel.h"
#include "combat/Character.h"
#include "platform/Collider.h"
#include "platform/Joystick.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;
using namespace Gameplay;

namespace {

constexpr float FRAME = 1.0f / 64.0f;
constexpr int ENEMIES = 1000;
constexpr int BARRELS = 20;

/// The soldier at the origin, standing and allowed to attack, with range 10 and no shot template.
Character* BuildWorld(Scene& scene, float enemyDistance) {
    SceneObject* body = scene.CreateObject("Soldier");
    Character* soldier = body->AddComponent<Character>();
    soldier->SetAttackRange(10.0f);
    soldier->Setup(scene.CreateObject("Joystick")->AddComponent<Joystick>());
    soldier->AllowAttack = true;
    for (int i = 0; i < BARRELS; ++i) {
        SceneObject* barrel = scene.CreateObject("Barrel");
        barrel->SetPosition(Vec3(3.0f * i, 0.0f, 40.0f));
        barrel->AddComponent<Barrel>()->Activate();
    }
    for (int i = 0; i < ENEMIES; ++i) {
        SceneObject* enemy = scene.CreateObject("Enemy");
        enemy->SetTag("Enemy");
        enemy->SetPosition(Vec3(0.06f * i, 0.0f, enemyDistance + 0.01f * (i % 7)));
    }
    for (int i = 0; i < 10; ++i) scene.Tick(FRAME);
    return soldier;
}

void BM_SoldierFrameSearching(benchmark::State& state) {
    Services::InstallForTests();
    Scene scene;
    const Character* soldier = BuildWorld(scene, 60.0f);
    for (auto _ : state) scene.Tick(FRAME);
    if (soldier->Target()) state.SkipWithError("a target was found out of range");
}
BENCHMARK(BM_SoldierFrameSearching)->Unit(benchmark::kMicrosecond);

void BM_SoldierFrameKeptTarget(benchmark::State& state) {
    Services::InstallForTests();
    Scene scene;
    const Character* soldier = BuildWorld(scene, 5.0f);
    for (auto _ : state) scene.Tick(FRAME);
    if (!soldier->Target()) state.SkipWithError("no target kept");
}
BENCHMARK(BM_SoldierFrameKeptTarget)->Unit(benchmark::kMicrosecond);

}  // namespace
