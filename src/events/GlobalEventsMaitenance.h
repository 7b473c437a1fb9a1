#pragma once
// The registry of the event bus: every channel that has ever had a listener, once each, in
// order of registration. It only grows (the test reset aside).
#include <vector>

namespace Gameplay {

template <class T>
class GlobalEvents;

class GlobalEventsMaitenance {
public:
    GlobalEventsMaitenance() = delete;

    /// Adds a channel; a channel already listed stays where it is.
    static void RegisterNewEventSystem(GlobalEvents<void>& eventSystem);
    /// The registered channels, in order of registration.
    static const std::vector<GlobalEvents<void>*>& RegisteredEvents() { return globalEvents(); }
    /// Test reset: every registered channel loses its listeners and the registry empties.
    static void ResetForTests();

private:
    // Channels live until the program ends, so plain pointers to them never dangle.
    static std::vector<GlobalEvents<void>*>& globalEvents();
};

}  // namespace Gameplay
