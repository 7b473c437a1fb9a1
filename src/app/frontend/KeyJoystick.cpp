#include "app/frontend/KeyJoystick.h"

namespace App {

HeldKeys HeldFromScancodes(const unsigned char* state, int count) {
    HeldKeys keys;
    if (!state) return keys;
    auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        return (a < count && state[a]) || (b < count && state[b]);
    };
    keys.forward = held(SDL_SCANCODE_W, SDL_SCANCODE_UP);
    keys.back = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
    keys.left = held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    keys.right = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);
    return keys;
}

std::optional<Platform::Key> KeyFromScancode(SDL_Scancode code) {
    using Platform::Key;
    switch (code) {
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_F12: return Key::F12;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        default: return std::nullopt;
    }
}

}  // namespace App
