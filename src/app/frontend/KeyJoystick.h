#pragma once
// SDL's keys in the game's terms: the movement keys held (WASD and arrows, the same stick)
// and the development keys.
#include <SDL_scancode.h>

#include <optional>

#include "app/frontend/DrawList.h"
#include "platform/Services.h"

namespace App {

/// Movement keys held down right now.
struct HeldKeys {
    bool forward = false, back = false, left = false, right = false;
};

/// Which movement keys a keyboard state holds (SDL_GetKeyboardState layout, `count` entries).
HeldKeys HeldFromScancodes(const unsigned char* state, int count);

/// The development key of a scancode, if it is one the game listens to.
std::optional<Platform::Key> KeyFromScancode(SDL_Scancode code);

/// The scancode of a key the game listens to (the screens tool types through SDL's queue).
SDL_Scancode ScancodeOf(Platform::Key key);

/// Whether a pressed key goes on to the game: Space (complete) and Backspace (lose) are
/// development keys, let through only when the game was started with --dev.
bool KeyReachesGame(Platform::Key key, bool developmentKeys);

}  // namespace App
