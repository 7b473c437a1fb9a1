#pragma once
// Player settings kept in the preference store.
#include <string_view>

namespace Gameplay {

class Settings {
public:
    /// True when haptic feedback is played; on unless the player switched it off.
    static bool VibrationEnabled();
    /// Stores the switch (1 on, 0 off); the store makes it last on its own schedule.
    static void SetVibrationEnabled(bool value);

private:
    static constexpr std::string_view VIBRATION = "Vibration";
};

}  // namespace Gameplay
