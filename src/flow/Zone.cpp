#include "flow/Zone.h"

#include <string>

#include "combat/Barrel.h"
#include "enemies/EnemySpawner.h"
#include "flow/DirectionArrowInWorld.h"
#include "turrets/Construction.h"

namespace Gameplay {

void Zone::Describe(Platform::TypeBuilder<Zone>& t) {
    t.Field("Constructions", &Zone::Constructions);
    t.Field("EnemySpawners", &Zone::EnemySpawners);
    t.Field("AvailableConstructionsCount", &Zone::AvailableConstructionsCount);
    t.Field("TotalEnemiesCount", &Zone::TotalEnemiesCount);
    t.Field("TotalWavesCount", &Zone::TotalWavesCount);
    t.Field("ParallelWorkingEnemiesSpawnersCount", &Zone::ParallelWorkingEnemiesSpawnersCount);
    t.Field("BarrelsOfZone", &Zone::BarrelsOfZone);
    t.Field("BarriesOfZone", &Zone::BarriesOfZone);
    t.Field("DirectionArrows", &Zone::DirectionArrows);
    t.Limit([](const Zone& z, Platform::DataIssues& issues) {
        // With no allowance, or more than there are sites, the build phase would never end.
        const int sites = static_cast<int>(z.Constructions.size());
        if (z.AvailableConstructionsCount < 1 || z.AvailableConstructionsCount > sites)
            issues.Fail("/AvailableConstructionsCount", "an allowance from 1 to the number of sites (" +
                                                            std::to_string(sites) + ") is needed, got " +
                                                            std::to_string(z.AvailableConstructionsCount));
    });
}

}  // namespace Gameplay
