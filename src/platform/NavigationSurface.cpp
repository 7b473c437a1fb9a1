#include "platform/NavigationSurface.h"

namespace Platform {

void NavigationSurface::BuildNavMesh() {}

}  // namespace Platform
