#include "progress/Settings.h"

#include "platform/Services.h"

namespace Gameplay {

bool Settings::VibrationEnabled() {
    // Anything but 1 means off, so a damaged value never buzzes the player.
    return Platform::Services::Get().preferences->GetInt(VIBRATION, 1) == 1;
}

void Settings::SetVibrationEnabled(bool value) {
    Platform::Services::Get().preferences->SetInt(VIBRATION, value ? 1 : 0);
}

}  // namespace Gameplay
