#include "events/GlobalEventsMaitenance.h"

#include <algorithm>

#include "events/GlobalEvents.h"
#include "platform/RunState.h"

namespace Gameplay {

std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::globalEvents() {
    // Made on first use, so a channel registered during static start-up still finds it.
    static std::vector<GlobalEvents<void>*> registered;
    static const bool RUN_STATICS = Platform::RunStatics::Register([] { registered.clear(); }, registered);
    (void)RUN_STATICS;
    return registered;
}

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>& eventSystem) {
    auto& registered = globalEvents();
    if (std::find(registered.begin(), registered.end(), &eventSystem) != registered.end()) return;
    registered.push_back(&eventSystem);
}

}  // namespace Gameplay
