/*
 * Binds the fields of a turret type's record to their data file names; it adds no limits, and
 * LevelOptions keeps upgrade order.
 */
#include "turrets/ConstructionTypeOptions.h"

#include "turrets/ConstructionLevelOption.h"

namespace Gameplay {

void ConstructionTypeOptions::Describe(Platform::TypeBuilder<ConstructionTypeOptions>& t) {
    t.Field("Type", &ConstructionTypeOptions::Type);
    t.Field("LevelOptions", &ConstructionTypeOptions::LevelOptions);
    t.Field("Icon", &ConstructionTypeOptions::Icon);
    t.Field("Description", &ConstructionTypeOptions::Description);
}

}  // namespace Gameplay
