#pragma once
// Static events of the template layer start with one callback that does nothing, so raising
// them never finds an empty list. The test reset puts them back in that state.
#include <memory>

#include "platform/Event.h"

namespace Gameplay {

/// Empties `event` as if it had just been made (no entries at all).
template <class Owner, class... Args>
void ClearEvent(Platform::Event<Owner, Args...>& event) {
    // Events cannot be assigned; a fresh one in the same place is the only way to empty it.
    std::destroy_at(&event);
    std::construct_at(&event);
}

/// Empties `event` and gives it back its one callback that does nothing.
template <class Owner, class... Args>
void RenewStaticEvent(Platform::Event<Owner, Args...>& event) {
    ClearEvent(event);
    event.Add(Platform::Delegate<Args...>::FromFunction([](Args...) {}));
}

}  // namespace Gameplay
