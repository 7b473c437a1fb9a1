#pragma once
// The navigation surface of a level. (Filled in by the navigation work.)
#include "platform/Component.h"

namespace Platform {

class NavigationSurface : public Component {
public:
    /// Builds, at once, the navigation mesh from the solid geometry under this object that is
    /// marked as a navigation source, and replaces the previous mesh.
    void BuildNavMesh();
};

}  // namespace Platform
