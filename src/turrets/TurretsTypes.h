#pragma once
// The registration list of src/turrets/: every type data files may name (the turret sites, their
// data records and set handler, the tutorial's site marker). Add a line to TurretsTypes.cpp with
// each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/turrets/; call once per registry.
void RegisterTurretsTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
