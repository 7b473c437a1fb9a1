#pragma once
// The registration list of src/ui/: every type data files may name (the panels and buttons,
// screens, world-anchored items, tutorial guidance, colour sets and the pause). Add a line to
// UiTypes.cpp with each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/ui/; call once per registry.
void RegisterUiTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
