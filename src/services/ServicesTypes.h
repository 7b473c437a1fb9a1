#pragma once
// The registration list of src/services/: every type data files may name (the analytics and
// advertising facades and the service configuration components). Add a line to ServicesTypes.cpp
// with each new one.
#include "platform/TypeRegistry.h"

namespace Gameplay {

/// Registers the authored types of src/services/; call once per registry.
void RegisterServicesTypes(Platform::TypeRegistry& registry);

}  // namespace Gameplay
