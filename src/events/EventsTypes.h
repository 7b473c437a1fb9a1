#pragma once
// The registration list of src/events/: every type data files may name (the input catcher of the
// global event bus). Add a line to EventsTypes.cpp with each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/events/; call once per registry.
void RegisterEventsTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
