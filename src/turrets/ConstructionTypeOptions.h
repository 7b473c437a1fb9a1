#pragma once
// Authored record: the levels of one turret type offered at a site, in upgrade order.
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/TypeBuilder.h"
#include "turrets/ConstructionType.h"

namespace Gameplay {

class ConstructionLevelOption;

struct ConstructionTypeOptions {
    /// Authored fields: Type, LevelOptions, Icon, Description.
    static void Describe(Platform::TypeBuilder<ConstructionTypeOptions>& t);

    /// The type this entry describes.
    ConstructionType Type = ConstructionType::First;
    /// The turret's levels in order; index 0 is the first build.
    std::vector<Platform::Ref<ConstructionLevelOption>> LevelOptions;
    /// Name of the type's picture, shown by the activation item.
    std::string Icon;
    /// What sets the type apart, in a few words under the icon ("GUN · FAST · ONE TARGET").
    std::string Description;
};

}  // namespace Gameplay
