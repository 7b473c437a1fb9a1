/*
 * Reads and writes the shake switch as one integer; with no preference store it reads as on and
 * Set does nothing.
 */
#include "ui/ShakeSetting.h"

#include "platform/Services.h"

namespace Gameplay {

bool ShakeSetting::On() {
    const auto& preferences = Platform::Services::Get().preferences;
    return !preferences || preferences->GetInt(KEY, 1) != 0;
}

void ShakeSetting::Set(bool value) {
    if (const auto& preferences = Platform::Services::Get().preferences) preferences->SetInt(KEY, value ? 1 : 0);
}

}  // namespace Gameplay
