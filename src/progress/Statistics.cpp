/*
 * Keeps the coin count in memory and the shown level in the preference store, which is saved on
 * every level change.
 */
#include "progress/Statistics.h"

#include <algorithm>
#include <limits>

#include "progress/Constants.h"
#include "platform/RunState.h"
#include "platform/Services.h"

namespace Gameplay {

int Statistics::Coins = 0;

namespace {
const bool RUN_STATICS = Platform::RunStatics::Register([] { Statistics::Coins = 0; }, Statistics::Coins);
}  // namespace

int Statistics::Level() {
    return std::max(1, Platform::Services::Get().preferences->GetInt(Constants::PreferenceKeyNames::PLAYER_LEVEL, 1));
}

void Statistics::AdvanceLevel() {
    // Starts from the clamped value, so a stored -5 advances to 2.
    const int level = Level();
    // Adding one to the largest int would be undefined behaviour.
    SetLevel(level == std::numeric_limits<int>::max() ? level : level + 1);
}

void Statistics::SetLevel(int value) {
    auto& preferences = *Platform::Services::Get().preferences;
    preferences.SetInt(Constants::PreferenceKeyNames::PLAYER_LEVEL, value);
    preferences.Save();
}

}  // namespace Gameplay
