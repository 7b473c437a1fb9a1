#include "events/GlobalEventsMaitenance.h"

#include <algorithm>

#include "events/GlobalEvents.h"

namespace Gameplay {

std::vector<GlobalEvents<void>*>& GlobalEventsMaitenance::globalEvents() {
    // Made on first use, so a channel registered during static start-up still finds it.
    static std::vector<GlobalEvents<void>*> registered;
    return registered;
}

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>& eventSystem) {
    auto& registered = globalEvents();
    if (std::find(registered.begin(), registered.end(), &eventSystem) != registered.end()) return;
    registered.push_back(&eventSystem);
}

void GlobalEventsMaitenance::ResetForTests() {
    for (GlobalEvents<void>* channel : globalEvents()) channel->ForgetListeners();
    globalEvents().clear();
}

}  // namespace Gameplay
