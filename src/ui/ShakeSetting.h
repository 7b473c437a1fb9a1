#pragma once
// Whether explosions shake the camera, kept in the preference store under a key of its own; the
// pause menu switches it, the drawer reads it.
#include <string_view>

namespace Gameplay {

class ShakeSetting {
public:
    /// True unless the player switched the shake off.
    static bool On();
    /// Stores the switch (1 on, 0 off).
    static void Set(bool value);

    static constexpr std::string_view KEY = "CameraShake";
};

}  // namespace Gameplay
