#pragma once
// One zone of a level: its turret sites, spawn points, barrels and barriers, and its numbers.
// Data only; the level runs it.
#include <vector>

#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Barrel;
class Construction;
class DirectionArrowInWorld;
class EnemySpawner;

class Zone : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Zone>& t);

    /// The turret sites of the zone; the turret set handler empties this list when the zone ends.
    std::vector<Platform::Ref<Construction>> Constructions;
    /// The spawn points of the zone.
    std::vector<Platform::Ref<EnemySpawner>> EnemySpawners;
    /// How many sites the player builds here before the fight starts.
    int AvailableConstructionsCount = 0;
    /// How many enemies the zone's waves bring in all.
    int TotalEnemiesCount = 0;
    /// Number of waves.
    int TotalWavesCount = 0;
    /// How many spawn points work at the same time.
    int ParallelWorkingEnemiesSpawnersCount = 0;
    /// Barrels that open the way out once the enemies are dead.
    std::vector<Platform::Ref<Barrel>> BarrelsOfZone;
    /// Barriers that go when a barrel of the zone explodes.
    std::vector<Platform::Ref<Platform::SceneObject>> BarriesOfZone;
    /// Arrows the tutorial shows in the barrel phase.
    std::vector<Platform::Ref<DirectionArrowInWorld>> DirectionArrows;
};

}  // namespace Gameplay
