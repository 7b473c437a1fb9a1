#include "flow/GameTypes.h"

namespace Gameplay {

void RegisterGameTypes(Platform::TypeRegistry& registry) {}

}  // namespace Gameplay
