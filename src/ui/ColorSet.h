#pragma once
// One colour set: the look to give the character. Authored in the scene data.
#include "platform/Material.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

struct ColorSet {
    /// The character's material.
    Platform::Material Character;

    /// Authored fields: Character (a material).
    static void Describe(Platform::TypeBuilder<ColorSet>& t);
};

}  // namespace Gameplay
