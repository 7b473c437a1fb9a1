#pragma once
// The game's registration list: the types of src/flow/ itself, then every folder below it
// through that folder's own list (combat/CombatTypes.h and its siblings).
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the game's authored types; call once per registry, after the engine layer's.
void RegisterGameTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
