#include "enemies/EnemiesHandler.h"

#include <algorithm>

#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "progress/Statistics.h"
#include "platform/Services.h"

namespace Gameplay {

using Platform::Random;
using Platform::Ref;

void EnemiesHandler::Setup(std::vector<Ref<EnemySpawner>>& spawners, Platform::SceneObject* target, int waves,
                           int total, int parallel, const Platform::Lifetime& listOwner) {
    // 1. Whatever still runs for the previous zone stops.
    StopAllRoutines();
    // 2. The previous zone lets go: its spawners and its enemies are no longer heard, so a late
    //    enemy of an old spawner is never counted here. Its own list is emptied, as it always was.
    UnsubscribeSpawners();
    ReleaseEnemies();
    if (enemySpawners) enemySpawners->clear();
    // 3. The new zone's numbers; the level-wide kill count stays.
    totalEnemiesCountInCurrentZone = total;
    totalSpawnedEnemiesCount = 0;
    enemySpawners = Platform::ListRef<std::vector<Ref<EnemySpawner>>>(spawners, listOwner);
    totalWavesCount = waves;
    totalKilledEnemiesInCurrentZone = 0;
    totalParallelWorkingSpawners = parallel;
    zoneCleared = false;
    // 4. Its spawners report to us and aim at the soldier.
    for (const Ref<EnemySpawner>& spawner : spawners) {
        if (!spawner) continue;
        spawner->OnEnemySpawned.Subscribe(this, &EnemiesHandler::EnemySpawner_OnEnemySpawned);
        subscribedSpawners.push_back(spawner);
        spawner->Setup(target);
    }
}

void EnemiesHandler::StartSpawn() { StartRoutine(SpawnWaves()); }

void EnemiesHandler::StopEnemies() {
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy) enemy->Stop();
    StopAllRoutines();
}

// --- the waves ---

Platform::Routine EnemiesHandler::SpawnWaves() {
    const auto& clock = Platform::Services::Get().clock;
    Random random = clock ? Random::SeededFromClock(*clock) : Random();
    for (int i = 0; i < totalWavesCount; ++i) {
        OnWaveBegin.Raise(i + 1);
        // Every spawner may still be busy with its last pause: the wave waits for one to come free.
        while (FreeSpawners().empty()) co_await Platform::Wait(WAVE_TEST_SECONDS);
        if (i < totalWavesCount - 1) {
            OrderWave(random, FreeSpawners(), i);
            while (totalKilledEnemiesInCurrentZone != totalSpawnedEnemiesCount)
                co_await Platform::Wait(WAVE_TEST_SECONDS);
        } else {
            // The zone's end is seen by the kill count or by the poll.
            OrderLastWave(random, FreeSpawners());
        }
    }
}

std::vector<EnemySpawner*> EnemiesHandler::FreeSpawners() const {
    std::vector<EnemySpawner*> free;
    if (enemySpawners)
        for (const Ref<EnemySpawner>& spawner : *enemySpawners.Get())
            if (spawner && !spawner->Spawning()) free.push_back(spawner.Get());
    // The last-used spawner sits a wave out when another is free; nothing records it, though.
    if (free.size() >= 2)
        if (const auto it = std::find(free.begin(), free.end(), lastEnemySpawner.Get()); it != free.end())
            free.erase(it);
    return free;
}

bool EnemiesHandler::ParallelMode(std::size_t freeCount) const {
    return totalParallelWorkingSpawners >= 2 && freeCount >= static_cast<std::size_t>(totalParallelWorkingSpawners);
}

namespace {

/// R(a, b): a uniform integer with a <= R < b; a when b <= a (an empty or reversed range).
int Draw(Random& random, int a, int b) { return random.Range(a, b); }

/// Counts drawn from 0 below a share of 6, from 5 at or above it; never negative.
int DrawCount(Random& random, int share) {
    const int lower = share < EnemiesHandler::LARGE_SHARE ? 0 : EnemiesHandler::LARGE_SHARE_LOWER_BOUND;
    return std::max(0, Draw(random, lower, share));
}

}  // namespace

void EnemiesHandler::OrderWave(Random& random, std::vector<EnemySpawner*> free, int waveIndex) {
    const int share = (totalEnemiesCountInCurrentZone - totalSpawnedEnemiesCount) / (totalWavesCount - waveIndex);
    if (!ParallelMode(free.size())) {
        // R(0, n - 1): the last free spawner is picked only when it is the only one.
        const int k = Draw(random, 0, static_cast<int>(free.size()) - 1);
        const int count = DrawCount(random, share);
        totalSpawnedEnemiesCount += count;
        Order(*free[static_cast<std::size_t>(k)], count);
        return;
    }
    // Each spawner draws from the full share, so a parallel wave can order more than the share.
    for (int p = 0; p < totalParallelWorkingSpawners && !free.empty(); ++p) {
        const int k = Draw(random, 0, static_cast<int>(free.size()) - 1);
        const int count = DrawCount(random, share);
        totalSpawnedEnemiesCount += count;
        Order(*free[static_cast<std::size_t>(k)], count);
        free.erase(free.begin() + k);
    }
}

void EnemiesHandler::OrderLastWave(Random& random, const std::vector<EnemySpawner*>& free) {
    if (!ParallelMode(free.size())) {
        OrderRest(random, free);
        return;
    }
    // The free list is not shrunk here: one spawner can take several orders of the last wave.
    for (int j = 0; j < totalParallelWorkingSpawners; ++j) {
        if (j == totalParallelWorkingSpawners - 1) {
            OrderRest(random, free);
            continue;
        }
        const int rest = totalEnemiesCountInCurrentZone - totalSpawnedEnemiesCount;
        const int count = DrawCount(random, rest);
        totalSpawnedEnemiesCount += count;
        const int k = Draw(random, 0, static_cast<int>(free.size()) - 1);
        Order(*free[static_cast<std::size_t>(k)], count);
    }
}

void EnemiesHandler::OrderRest(Random& random, const std::vector<EnemySpawner*>& free) {
    const int k = Draw(random, 0, static_cast<int>(free.size()) - 1);
    // An overfull parallel wave leaves a negative rest: nothing more is ordered then.
    const int rest = std::max(0, totalEnemiesCountInCurrentZone - totalSpawnedEnemiesCount);
    totalSpawnedEnemiesCount = totalEnemiesCountInCurrentZone;
    Order(*free[static_cast<std::size_t>(k)], rest);
    StartRoutine(CheckUnkilledEnemies());
}

void EnemiesHandler::Order(EnemySpawner& spawner, int count) { spawner.Spawn(count); }

// --- the end of a zone ---

Platform::Routine EnemiesHandler::CheckUnkilledEnemies() {
    while (true) {
        co_await Platform::Wait(POLL_SECONDS);
        std::erase_if(enemies, [](const Ref<Enemy>& e) { return !e; });
        // A spawner of the last wave may still be releasing: the zone is not cleared before its
        // last enemy is out and dead.
        if (enemies.empty() && !AnySpawnerReleasing()) {
            ReportZoneCleared();
            co_return;
        }
    }
}

bool EnemiesHandler::AnySpawnerReleasing() const {
    return std::any_of(subscribedSpawners.begin(), subscribedSpawners.end(),
                       [](const Ref<EnemySpawner>& s) { return s && s->Releasing(); });
}

void EnemiesHandler::ReportZoneCleared() {
    if (zoneCleared) return;
    zoneCleared = true;
    // Halted first: the level may set up and start the next zone inside the raise, and that
    // zone's routines must not be stopped on the way out of this one.
    StopEnemies();
    OnEnemiesAllKilled.Raise();
}

void EnemiesHandler::EnemySpawner_OnEnemySpawned(Enemy* enemy) {
    if (!enemy) return;
    enemies.emplace_back(enemy);
    enemy->OnKilled.Subscribe(this, &EnemiesHandler::Enemy_OnKilled);
}

void EnemiesHandler::Enemy_OnKilled(Enemy* enemy) {
    if (!enemy) return;
    enemy->OnKilled.Unsubscribe(this, &EnemiesHandler::Enemy_OnKilled);
    std::erase_if(enemies, [enemy](const Ref<Enemy>& e) { return !e || e.Get() == enemy; });
    ++totalKilledEnemies;
    ++totalKilledEnemiesInCurrentZone;
    Statistics::Coins += COINS_PER_KILL;
    OnEnemyKilled.Raise(totalKilledEnemies);
    if (totalKilledEnemiesInCurrentZone != totalEnemiesCountInCurrentZone || zoneCleared) return;
    zoneCleared = true;
    UnsubscribeSpawners();
    StopAllRoutines();
    StopEnemies();
    OnEnemiesAllKilled.Raise();
}

void EnemiesHandler::UnsubscribeSpawners() {
    for (const Ref<EnemySpawner>& spawner : subscribedSpawners)
        if (spawner) spawner->OnEnemySpawned.Unsubscribe(this, &EnemiesHandler::EnemySpawner_OnEnemySpawned);
    subscribedSpawners.clear();
}

void EnemiesHandler::ReleaseEnemies() {
    for (const Ref<Enemy>& enemy : enemies)
        if (enemy) enemy->OnKilled.Unsubscribe(this, &EnemiesHandler::Enemy_OnKilled);
    enemies.clear();
}

}  // namespace Gameplay
