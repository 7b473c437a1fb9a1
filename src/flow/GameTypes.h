#pragma once
// The game's registration list: every component type, record and enum of the game that data
// files may name. Add a line here with each new component.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the game's authored types; call once per registry, after the engine layer's.
void RegisterGameTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
