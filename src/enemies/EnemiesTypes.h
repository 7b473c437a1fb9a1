#pragma once
// The registration list of src/enemies/: every type data files may name (the enemies, their
// spawners and wave handler, the decorative enemies). Add a line to EnemiesTypes.cpp with each new
// one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/enemies/; call once per registry.
void RegisterEnemiesTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
