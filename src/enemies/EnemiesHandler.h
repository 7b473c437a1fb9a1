#pragma once
// Runs the fight of one zone at a time. For now a zone is one wave that orders all its enemies
// from the first free spawner; the wave logic with shares and parallel spawners comes with the
// wave handler's own work. Kills are counted and paid as they will stay.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace Gameplay {

class Enemy;
class EnemySpawner;

class EnemiesHandler : public Platform::Component {
public:
    /// Raised at the start of each wave with its number, counting from 1.
    Platform::Event<EnemiesHandler, int> OnWaveBegin;
    /// Raised when the zone's enemies are all dead.
    Platform::Event<EnemiesHandler> OnEnemiesAllKilled;
    /// Raised after each kill with the level-wide kill count.
    Platform::Event<EnemiesHandler, int> OnEnemyKilled;

    /// Takes over a zone: its own spawner list (emptied when the next zone is set up; `listOwner`
    /// is the zone that owns it), the
    /// soldier to chase, and the zone's numbers. The level-wide kill count is kept.
    void Setup(std::vector<Platform::Ref<EnemySpawner>>& spawners, Platform::SceneObject* target,
               int totalWavesCount, int totalEnemiesCount, int parallelWorkingSpawnersCount,
               const Platform::Lifetime& listOwner);
    /// Starts the zone's waves.
    void StartSpawn();
    /// Halts every live enemy and the waves.
    void StopEnemies();

    /// Enemies killed in the whole level.
    int TotalKilledEnemies() const { return totalKilledEnemies; }
    /// Enemies killed since the last Setup.
    int TotalKilledEnemiesInCurrentZone() const { return totalKilledEnemiesInCurrentZone; }
    /// Live enemies spawned since the last Setup, in spawn order.
    const std::vector<Platform::Ref<Enemy>>& Enemies() const { return enemies; }

private:
    void EnemySpawner_OnEnemySpawned(Enemy* enemy);
    void Enemy_OnKilled(Enemy* enemy);
    void UnsubscribeSpawners();

    // The zone's own list, held and not copied; reads as absent once the zone is gone.
    Platform::ListRef<std::vector<Platform::Ref<EnemySpawner>>> enemySpawners;
    std::vector<Platform::Ref<Enemy>> enemies;
    int totalWavesCount = 0;
    int totalEnemiesCountInCurrentZone = 0;
    int totalSpawnedEnemiesCount = 0;
    int totalKilledEnemies = 0;
    int totalKilledEnemiesInCurrentZone = 0;
    int totalParallelWorkingSpawners = 0;
};

}  // namespace Gameplay
