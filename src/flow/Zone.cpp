/*
 * Tells the data loader which fields of a zone are authored and which values it accepts. The limit
 * function sees the whole zone, so it can hold one field against another, as it does with the
 * allowance and the list of sites. The other bounds come from constants in DataLimits.
 */
#include "flow/Zone.h"

#include <string>

#include "combat/Barrel.h"
#include "enemies/EnemySpawner.h"
#include "flow/DirectionArrowInWorld.h"
#include "platform/DataLimits.h"
#include "turrets/Construction.h"

namespace Gameplay {

void Zone::Describe(Platform::TypeBuilder<Zone>& t) {
    // The issue paths below repeat these names after a slash, so a renamed field has to change in
    // both places.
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
        // With three sites, 1 to 3 pass while 0 and 4 fail. With no sites every allowance fails,
        // since no number is both at least 1 and at most 0.
        if (z.AvailableConstructionsCount < 1 || z.AvailableConstructionsCount > sites)
            issues.Fail("/AvailableConstructionsCount", "an allowance from 1 to the number of sites (" +
                                                            std::to_string(sites) + ") is needed, got " +
                                                            std::to_string(z.AvailableConstructionsCount));
        // A zone ends when its last wave is killed: without a spawner, a wave or an enemy it never would.
        using namespace Platform::DataLimits;
        // Takes a size instead of the list itself, so it does not depend on the element type.
        const auto count = [&](const char* path, std::size_t n, const char* what) {
            if (n < 1 || n > MAX_ZONE_PARTS)
                issues.Fail(path, std::string("from 1 to ") + std::to_string(MAX_ZONE_PARTS) + " " + what + " are needed, got " +
                                      std::to_string(n));
        };
        count("/EnemySpawners", z.EnemySpawners.size(), "spawners");
        // A list of the right length can still hold empty links, so each entry is tested too. The
        // index counts from zero: the third spawner is reported as /EnemySpawners/2.
        for (std::size_t i = 0; i < z.EnemySpawners.size(); ++i)
            if (!z.EnemySpawners[i]) issues.Fail("/EnemySpawners/" + std::to_string(i), "a spawner is needed");
        // An upper bound is enough here, because an empty list already fails the allowance check.
        if (z.Constructions.size() > MAX_ZONE_PARTS)
            issues.Fail("/Constructions", "at most " + std::to_string(MAX_ZONE_PARTS) + " turret sites");
        // A zone may have no barrels, so there is no lower bound.
        if (z.BarrelsOfZone.size() > MAX_ZONE_PARTS)
            issues.Fail("/BarrelsOfZone", "at most " + std::to_string(MAX_ZONE_PARTS) + " barrels");
        if (z.TotalWavesCount < 1 || z.TotalWavesCount > MAX_ZONE_WAVES)
            issues.Fail("/TotalWavesCount", "from 1 to " + std::to_string(MAX_ZONE_WAVES) + " waves are needed, got " +
                                                std::to_string(z.TotalWavesCount));
        // Enemies and waves are checked separately: a zone with fewer enemies than waves passes.
        if (z.TotalEnemiesCount < 1 || z.TotalEnemiesCount > MAX_ZONE_ENEMIES)
            issues.Fail("/TotalEnemiesCount", "from 1 to " + std::to_string(MAX_ZONE_ENEMIES) + " enemies are needed, got " +
                                                  std::to_string(z.TotalEnemiesCount));
        // Zero passes here, unlike for waves and enemies, and the number is held against the
        // general cap, not against the spawners listed.
        if (z.ParallelWorkingEnemiesSpawnersCount < 0 ||
            z.ParallelWorkingEnemiesSpawnersCount > static_cast<int>(MAX_ZONE_PARTS))
            issues.Fail("/ParallelWorkingEnemiesSpawnersCount",
                        "from 0 to " + std::to_string(MAX_ZONE_PARTS) + " spawners at once, got " +
                            std::to_string(z.ParallelWorkingEnemiesSpawnersCount));
    });
}

}  // namespace Gameplay
