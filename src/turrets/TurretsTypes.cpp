/*
 * Gives the turret types the names by which data files refer to them, so renaming a string here
 * breaks data that uses the old one. ConstructionTypeOptions goes in as a record because it is a
 * plain struct, not a component.
 */
#include "turrets/TurretsTypes.h"

#include "turrets/Construction.h"
#include "turrets/ConstructionLearn.h"
#include "turrets/ConstructionLevelOption.h"
#include "turrets/ConstructionType.h"
#include "turrets/ConstructionTypeOptions.h"
#include "turrets/ConstructionsHandler.h"

namespace Gameplay {

void RegisterTurretsTypes(Platform::TypeRegistry& registry) {
    registry.AddComponent<Construction>("Construction");
    registry.AddComponent<ConstructionsHandler>("ConstructionsHandler");
    registry.AddComponent<ConstructionLevelOption>("ConstructionLevelOption");
    registry.AddRecord<ConstructionTypeOptions>("ConstructionTypeOptions");
    // Enumerators are listed by hand, so a new turret type needs its own pair here as well.
    registry.AddEnum<ConstructionType>("ConstructionType",
                                       {{"First", ConstructionType::First}, {"Second", ConstructionType::Second}});
    registry.AddEnum<ConstructionLearnType>("ConstructionLearnType", {{"First", ConstructionLearnType::First},
                                                                      {"Second", ConstructionLearnType::Second}});
    registry.AddComponent<ConstructionLearn>("ConstructionLearn");
}

}  // namespace Gameplay
