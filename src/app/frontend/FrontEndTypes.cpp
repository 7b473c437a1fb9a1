#include "app/frontend/FrontEndTypes.h"

#include "app/frontend/ClickCounter.h"
#include "app/frontend/DemoWalker.h"
#include "flow/GameTypes.h"
#include "platform/PlatformTypes.h"

namespace App {

void RegisterFrontEndTypes(Platform::TypeRegistry& registry) {
    registry.AddComponent<DemoWalker>("DemoWalker");
    registry.AddComponent<ClickCounter>("ClickCounter");
}

const Platform::TypeRegistry& SceneTypes() {
    // A static outlives every scene of main(), and with it every template loaded from it.
    static Platform::TypeRegistry registry;
    static const bool registered = [] {
        Platform::RegisterPlatformTypes(registry);
        Gameplay::RegisterGameTypes(registry);
        RegisterFrontEndTypes(registry);
        return true;
    }();
    (void)registered;
    return registry;
}

}  // namespace App
