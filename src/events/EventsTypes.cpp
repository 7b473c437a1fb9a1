/*
 * Lets data files create the input catcher under the name "GameInput".
 */
#include "events/EventsTypes.h"

#include "events/GameInput.h"

namespace Gameplay {

void RegisterEventsTypes(Platform::TypeRegistry& registry) {
    registry.AddComponent<GameInput>("GameInput");
}

}  // namespace Gameplay
