#pragma once
// What one turret type offers at a site: its levels in order and its picture.
#include <string>
#include <vector>

#include "platform/Ref.h"
#include "platform/TypeBuilder.h"
#include "turrets/ConstructionLevelOption.h"
#include "turrets/ConstructionType.h"

namespace Gameplay {

struct ConstructionTypeOptions {
    /// Authored fields, for the data loader.
    static void Describe(Platform::TypeBuilder<ConstructionTypeOptions>& t) {
        t.Field("Type", &ConstructionTypeOptions::Type);
        t.Field("LevelOptions", &ConstructionTypeOptions::LevelOptions);
        t.Field("Icon", &ConstructionTypeOptions::Icon);
    }

    /// The type this entry describes.
    ConstructionType Type = ConstructionType::First;
    /// The turret's levels; the index is the level (0 is the first build).
    std::vector<Platform::Ref<ConstructionLevelOption>> LevelOptions;
    /// Name of the type's picture, shown by the activation item.
    std::string Icon;
};

}  // namespace Gameplay
