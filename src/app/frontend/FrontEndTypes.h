#pragma once
// The front ends' registration list: the demo's own components, and the whole set of names the
// main scene may use (engine layer, game, front end), shared by the game, autoplay and check-data
// so that all three read data/ alike.
#include "platform/TypeRegistry.h"

namespace App {

/// Registers the demo components (DemoWalker, ClickCounter); call once per registry.
void RegisterFrontEndTypes(Platform::TypeRegistry& registry);

/// Every type the main scene may name, registered once for the life of the process (the
/// registry has to outlive every template loaded with it).
const Platform::TypeRegistry& SceneTypes();

}  // namespace App
