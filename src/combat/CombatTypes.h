#pragma once
// The registration list of src/combat/: the player character, shots, barrels and the finish that data files may name.
// Add a line to CombatTypes.cpp with each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/combat/; call once per registry.
void RegisterCombatTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
