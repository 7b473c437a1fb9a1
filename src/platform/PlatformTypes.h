#pragma once
// The engine layer's registration list: every component type, record and enum of src/platform/
// that data files may name.
#include "platform/TypeRegistry.h"

namespace Platform {

/// Registers the engine layer's authored types; call once per registry.
void RegisterPlatformTypes(TypeRegistry& registry);

}  // namespace Platform
