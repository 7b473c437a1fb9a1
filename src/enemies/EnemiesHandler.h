#pragma once
// Runs the fight of one zone at a time. At each wave it picks free spawners at random and orders
// random counts below an even share of the zone's remaining enemies (the last wave orders the
// rest), and waits until every enemy ordered so far is dead before the next wave. It keeps the
// live enemies, counts kills for the zone and the level, pays 2 coins a kill and tells the level
// once when the zone's enemies are all dead. One handler per level, reused for each zone.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"

namespace Platform {
class Random;
}

namespace Gameplay {

class Enemy;
class EnemySpawner;

class EnemiesHandler : public Platform::Component {
public:
    /// Coins paid for each kill.
    static constexpr int COINS_PER_KILL = 2;
    /// A wave share from which counts are drawn from this lower bound upward (below it, from 0).
    static constexpr int LARGE_SHARE = 6;
    static constexpr int LARGE_SHARE_LOWER_BOUND = 5;
    /// Seconds between two looks at the kill count (before the next wave) and at the free spawners.
    static constexpr float WAVE_TEST_SECONDS = 1.0f;
    /// Seconds between two looks for the zone's last enemies once the last wave is ordered.
    static constexpr float POLL_SECONDS = 3.0f;

    /// Raised at the start of each wave with its number, counting from 1.
    Platform::Event<EnemiesHandler, int> OnWaveBegin;
    /// Raised once per zone, when the zone's enemies are all dead.
    Platform::Event<EnemiesHandler> OnEnemiesAllKilled;
    /// Raised after each kill with the level-wide kill count.
    Platform::Event<EnemiesHandler, int> OnEnemyKilled;

    /// Takes over a zone: its own spawner list (held, not copied; the previous zone's list is
    /// emptied; `listOwner` is the zone that owns it), the soldier to chase, the number of waves,
    /// the enemies in all and how many spawners serve one wave. The level-wide kill count is kept.
    void Setup(std::vector<Platform::Ref<EnemySpawner>>& spawners, Platform::SceneObject* target,
               int totalWavesCount, int totalEnemiesCount, int parallelWorkingSpawnersCount,
               const Platform::Lifetime& listOwner);
    /// Starts the zone's waves.
    void StartSpawn();
    /// Halts every live enemy, then stops the waves and the poll.
    void StopEnemies();

    /// Enemies killed in the whole level.
    int TotalKilledEnemies() const { return totalKilledEnemies; }
    /// Enemies killed since the last Setup.
    int TotalKilledEnemiesInCurrentZone() const { return totalKilledEnemiesInCurrentZone; }
    /// Enemies ordered from spawners since the last Setup (counted when ordered).
    int TotalSpawnedEnemiesCount() const { return totalSpawnedEnemiesCount; }
    /// Enemies the current zone releases in all.
    int TotalEnemiesCountInCurrentZone() const { return totalEnemiesCountInCurrentZone; }
    /// Waves of the current zone.
    int TotalWavesCount() const { return totalWavesCount; }
    /// Live enemies spawned since the last Setup, in spawn order.
    const std::vector<Platform::Ref<Enemy>>& Enemies() const { return enemies; }

private:
    Platform::Routine SpawnWaves();
    Platform::Routine CheckUnkilledEnemies();
    std::vector<EnemySpawner*> FreeSpawners() const;
    void OrderWave(Platform::Random& random, std::vector<EnemySpawner*> free, int waveIndex);
    void OrderLastWave(Platform::Random& random, const std::vector<EnemySpawner*>& free);
    void OrderRest(Platform::Random& random, const std::vector<EnemySpawner*>& free);
    bool ParallelMode(std::size_t freeCount) const;
    static void Order(EnemySpawner& spawner, int count);
    bool AnySpawnerReleasing() const;
    void ReportZoneCleared();
    void EnemySpawner_OnEnemySpawned(Enemy* enemy);
    void Enemy_OnKilled(Enemy* enemy);
    void UnsubscribeSpawners();
    void ReleaseEnemies();

    // The zone's own list, held and not copied; reads as absent once the zone is gone.
    Platform::ListRef<std::vector<Platform::Ref<EnemySpawner>>> enemySpawners;
    std::vector<Platform::Ref<Enemy>> enemies;
    // Never assigned, so it never takes a spawner out of a wave's choice.
    Platform::Ref<EnemySpawner> lastEnemySpawner;
    int totalWavesCount = 0;
    int totalEnemiesCountInCurrentZone = 0;
    int totalSpawnedEnemiesCount = 0;
    int totalKilledEnemies = 0;
    int totalKilledEnemiesInCurrentZone = 0;
    int totalParallelWorkingSpawners = 0;

    // The spawners whose OnEnemySpawned this handler listens to: emptying the zone's list must not
    // leave it deaf to what it has to unsubscribe from.
    std::vector<Platform::Ref<EnemySpawner>> subscribedSpawners;
    // OnEnemiesAllKilled goes out once per zone, whichever of the kill count and the poll sees it first.
    bool zoneCleared = false;
};

}  // namespace Gameplay
