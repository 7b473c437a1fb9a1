#pragma once
// One level of a turret type at a site. For now it carries only its label and its price; the
// model, reach, aiming and firing values come with the turret's own work.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class ConstructionLevelOption : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<ConstructionLevelOption>& t) {
        t.Field("LevelNumber", &ConstructionLevelOption::LevelNumber);
        t.Field("Price", &ConstructionLevelOption::Price);
    }

    /// Authored label of the level; nothing reads it.
    int LevelNumber = 0;
    /// Coins the upgrade to this level costs; never read for the first build.
    int Price = 0;
};

}  // namespace Gameplay
