#pragma once
// The keyboard as a second joystick: WASD and the arrow keys give the same ground-plane
// deflection the on-screen stick does.
#include <SDL_scancode.h>

#include <optional>

#include "app/frontend/DrawList.h"
#include "platform/Services.h"

namespace App {

/// Movement keys held down right now.
struct HeldKeys {
    bool forward = false, back = false, left = false, right = false;
};

/// Ground-plane deflection (x right, z forward) of the held keys, length 0 or 1; opposite keys cancel.
Vec3 KeyDeflection(const HeldKeys& keys);

/// Which movement keys a keyboard state holds (SDL_GetKeyboardState layout, `count` entries).
HeldKeys HeldFromScancodes(const unsigned char* state, int count);

/// The development key of a scancode, if it is one the game listens to.
std::optional<Platform::Key> KeyFromScancode(SDL_Scancode code);

/// The stick the player means: a dragged on-screen stick wins over the keys.
Vec3 CombinedDeflection(bool stickHeld, const Vec3& stick, const Vec3& keys);

}  // namespace App
