#include "enemies/EnemySpawner.h"

#include "enemies/Enemy.h"

namespace Gameplay {

void EnemySpawner::Setup(Platform::SceneObject* value) { target = Platform::Ref<Platform::SceneObject>(value); }

void EnemySpawner::Spawn(int count) {
    spawning = true;
    StartSpawn(count);
}

void EnemySpawner::StartSpawn(int count) {
    for (int i = 0; i < count && enemyTemplate; ++i) {
        Platform::SceneObject* spawned = GetScene().Instantiate(*enemyTemplate, &Object());
        Enemy* enemy = spawned ? spawned->GetComponent<Enemy>() : nullptr;
        if (enemy) OnEnemySpawned.Raise(enemy);
    }
    spawning = false;
}

void EnemySpawner::Describe(Platform::TypeBuilder<EnemySpawner>& t) { t.Field("enemyTemplate", &EnemySpawner::enemyTemplate); }

}  // namespace Gameplay
