#pragma once
// The registration list of src/combat/: every type data files may name (the player character,
// shots, barrels and the finish). Add a line to CombatTypes.cpp with each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/combat/; call once per registry.
void RegisterCombatTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
