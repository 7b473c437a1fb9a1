#include "enemies/EnemiesHandler.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "flow/Statistics.h"

namespace Gameplay {

void EnemiesHandler::Setup(std::vector<Platform::Ref<EnemySpawner>>& spawners, Platform::SceneObject* target,
                           int waves, int total, int parallel, const Platform::Lifetime& listOwner) {
    StopAllRoutines();
    if (enemySpawners) enemySpawners->clear();
    enemies.clear();
    totalEnemiesCountInCurrentZone = total;
    totalSpawnedEnemiesCount = 0;
    enemySpawners = Platform::ListRef<std::vector<Platform::Ref<EnemySpawner>>>(spawners, listOwner);
    totalWavesCount = waves;
    totalKilledEnemiesInCurrentZone = 0;
    totalParallelWorkingSpawners = parallel;
    for (const auto& spawner : spawners) {
        if (!spawner) continue;
        spawner->OnEnemySpawned.Subscribe(this, &EnemiesHandler::EnemySpawner_OnEnemySpawned);
        spawner->Setup(target);
    }
}

void EnemiesHandler::StartSpawn() {
    OnWaveBegin.Raise(1);
    if (!enemySpawners) return;
    for (const auto& spawner : *enemySpawners.Get()) {
        if (!spawner || spawner->Spawning()) continue;
        const int rest = totalEnemiesCountInCurrentZone - totalSpawnedEnemiesCount;
        totalSpawnedEnemiesCount = totalEnemiesCountInCurrentZone;
        spawner->Spawn(rest);
        return;
    }
}

void EnemiesHandler::StopEnemies() {
    for (const auto& enemy : enemies)
        if (enemy) enemy->Stop();
    StopAllRoutines();
}

void EnemiesHandler::EnemySpawner_OnEnemySpawned(Enemy* enemy) {
    if (!enemy) return;
    enemies.emplace_back(enemy);
    enemy->OnKilled.Subscribe(this, &EnemiesHandler::Enemy_OnKilled);
}

void EnemiesHandler::Enemy_OnKilled(Enemy* enemy) {
    if (!enemy) return;
    enemy->OnKilled.Unsubscribe(this, &EnemiesHandler::Enemy_OnKilled);
    std::erase_if(enemies, [enemy](const Platform::Ref<Enemy>& e) { return e.Get() == enemy; });
    ++totalKilledEnemies;
    ++totalKilledEnemiesInCurrentZone;
    Statistics::Coins += 2;
    OnEnemyKilled.Raise(totalKilledEnemies);
    if (totalKilledEnemiesInCurrentZone != totalEnemiesCountInCurrentZone) return;
    UnsubscribeSpawners();
    StopAllRoutines();
    StopEnemies();
    OnEnemiesAllKilled.Raise();
}

void EnemiesHandler::UnsubscribeSpawners() {
    if (!enemySpawners) return;
    for (const auto& spawner : *enemySpawners.Get())
        if (spawner) spawner->OnEnemySpawned.Unsubscribe(this, &EnemiesHandler::EnemySpawner_OnEnemySpawned);
}

}  // namespace Gameplay
