/*
 * Draws without replacement from a pool of indices and refills it when a draw finds it empty, so a
 * value can repeat only after a refill.
 */
#include "progress/RandomNoRepeate.h"

#include "platform/Services.h"

namespace Gameplay {

void RandomNoRepeate::SetCount(int value) {
    count = value;
    Init();
}

void RandomNoRepeate::Init() {
    available.clear();
    for (int i = 0; i < count; ++i) available.push_back(i);
}

void RandomNoRepeate::CheckAvailableIds() {
    if (available.empty()) Init();
}

int RandomNoRepeate::GetAvailable() {
    CheckAvailableIds();
    if (available.empty()) return -1;  // nothing to hand out: callers keep the count at 1 or more
    // The upper bound has to be exclusive, since size() itself would index past the end.
    const int position = Platform::Services::Get().random->Range(0, static_cast<int>(available.size()));
    const int value = available[static_cast<std::size_t>(position)];
    available.erase(available.begin() + position);
    return value;
}

}  // namespace Gameplay
