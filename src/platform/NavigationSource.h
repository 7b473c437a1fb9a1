#pragma once
// Marks its object and all its descendants' solid colliders as navigation geometry: ground,
// walls, barriers, built turret models. A surface reads them when it builds; only active objects
// and enabled colliders count, and triggers never do.
#include "platform/Component.h"

namespace Platform {

class NavigationSource : public Component {};

}  // namespace Platform
