/*
 * Binds each component class of the enemies folder to the name that data files use for it.
 */
#include "enemies/EnemiesTypes.h"

#include "enemies/DecorativeEnemy.h"
#include "enemies/DecorativeEnemyHandler.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"

namespace Gameplay {

void RegisterEnemiesTypes(Platform::TypeRegistry& registry) {
    // The string is the key in the data: change it and existing files no longer match.
    registry.AddComponent<Enemy>("Enemy");
    registry.AddComponent<EnemySpawner>("EnemySpawner");
    registry.AddComponent<EnemiesHandler>("EnemiesHandler");
    registry.AddComponent<DecorativeEnemy>("DecorativeEnemy");
    registry.AddComponent<DecorativeEnemyHandler>("DecorativeEnemyHandler");
}

}  // namespace Gameplay
