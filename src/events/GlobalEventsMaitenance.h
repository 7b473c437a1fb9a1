#pragma once
// The registry of the event bus: every channel that has ever had a listener, once each, in
// order of registration. It only grows within a run; each run has its own (platform/RunState.h).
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
private:
    // A run's channels live as long as the run's statics, and so does its registry: plain
    // pointers to them never dangle.
    static std::vector<GlobalEvents<void>*>& globalEvents();
};

}  // namespace Gameplay
