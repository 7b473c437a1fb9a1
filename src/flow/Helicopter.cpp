#include "flow/Helicopter.h"

namespace Gameplay {

void Helicopter::Describe(Platform::TypeBuilder<Helicopter>& t) { t.Field("entryPoint", &Helicopter::entryPoint); }

}  // namespace Gameplay
