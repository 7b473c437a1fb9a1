// The turret target search: 30 built sites and 1000 tagged enemies. With every enemy out of
// reach each site searches in every frame (the worst case); with enemies in reach a site
// searches only every 0.5 s and aims in between. Run: build/bin/bench_TurretBench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"

using namespace Platform;
using namespace Gameplay;

namespace {

constexpr float FRAME = 1.0f / 64.0f;
constexpr int SITES = 30;

/// One site at `position` offering the first type with two levels and no shot template.
Construction* MakeSite(Scene& scene, const Vec3& position) {
    SceneObject* root = scene.CreateObject("Site");
    root->SetPosition(position);
    Construction* site = root->AddComponent<Construction>();
    ConstructionTypeOptions entry;
    for (int i = 0; i < 2; ++i) {
        SceneObject* levelObject = scene.CreateObject("Level", root);
        auto* option = levelObject->AddComponent<ConstructionLevelOption>();
        option->Range = 10.0f;
        option->MinDistanceForShoot = 1.0f;
        SceneObject* model = scene.CreateObject("Model", levelObject);
        option->Container = model;
        option->RotatedObject = scene.CreateObject("Head", model);
        option->BulletSpawnPoint = option->RotatedObject;
        entry.LevelOptions.emplace_back(option);
    }
    site->SetConstructionLevelOptions({entry});
    return site;
}

/// 30 built sites in a row along x and 1000 enemies in a grid `enemyDistance` metres ahead.
void BuildWorld(Scene& scene, float enemyDistance) {
    std::vector<Construction*> sites;
    for (int i = 0; i < SITES; ++i) sites.push_back(MakeSite(scene, Vec3(2.0f * i, 0.0f, 0.0f)));
    for (int i = 0; i < 1000; ++i) {
        SceneObject* enemy = scene.CreateObject("Enemy");
        enemy->SetTag("Enemy");
        enemy->SetPosition(Vec3(0.06f * i, 0.0f, enemyDistance + 0.01f * (i % 7)));
    }
    scene.Tick(FRAME);
    for (Construction* site : sites) site->Activate(ConstructionType::First);
    for (int i = 0; i < 100; ++i) scene.Tick(FRAME);
}

void BM_TurretFrameEnemiesOutOfReach(benchmark::State& state) {
    Services::InstallForTests();
    Scene scene;
    BuildWorld(scene, 60.0f);
    for (auto _ : state) scene.Tick(FRAME);
    state.counters["searches/frame"] = SITES;
}
BENCHMARK(BM_TurretFrameEnemiesOutOfReach)->Unit(benchmark::kMicrosecond);

void BM_TurretFrameEnemiesInReach(benchmark::State& state) {
    Services::InstallForTests();
    Scene scene;
    BuildWorld(scene, 5.0f);
    for (auto _ : state) scene.Tick(FRAME);
}
BENCHMARK(BM_TurretFrameEnemiesInReach)->Unit(benchmark::kMicrosecond);

}  // namespace
