/*
 * Translates SDL scancodes into the movement directions and keys the game uses. HeldFromScancodes
 * reads a snapshot of the whole keyboard, while KeyFromScancode and ScancodeOf look single keys up
 * in one shared table, and KeyReachesGame decides which keys are passed on.
 */
#include "app/frontend/KeyJoystick.h"

namespace App {

HeldKeys HeldFromScancodes(const unsigned char* state, int count) {
    HeldKeys keys;
    if (!state) return keys;
    auto held = [&](SDL_Scancode a, SDL_Scancode b) {
        // The count test comes first, so a key beyond the end of the array reads as not held.
        return (a < count && state[a]) || (b < count && state[b]);
    };
    keys.forward = held(SDL_SCANCODE_W, SDL_SCANCODE_UP);
    keys.back = held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN);
    keys.left = held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT);
    keys.right = held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT);
    return keys;
}

namespace {
struct KeyCode {
    SDL_Scancode code;
    Platform::Key key;
};
// Searched in both directions; with each code and key listed once, the two lookups are inverses. A
// key added here works for both.
constexpr KeyCode KEYS[] = {
    {SDL_SCANCODE_SPACE, Platform::Key::Space}, {SDL_SCANCODE_BACKSPACE, Platform::Key::Backspace},
    {SDL_SCANCODE_ESCAPE, Platform::Key::Escape}, {SDL_SCANCODE_F11, Platform::Key::F11},
    {SDL_SCANCODE_F12, Platform::Key::F12},     {SDL_SCANCODE_W, Platform::Key::W},
    {SDL_SCANCODE_A, Platform::Key::A},         {SDL_SCANCODE_S, Platform::Key::S},
    {SDL_SCANCODE_D, Platform::Key::D},         {SDL_SCANCODE_UP, Platform::Key::Up},
    {SDL_SCANCODE_DOWN, Platform::Key::Down},   {SDL_SCANCODE_LEFT, Platform::Key::Left},
    {SDL_SCANCODE_RIGHT, Platform::Key::Right},
};
}  // namespace

std::optional<Platform::Key> KeyFromScancode(SDL_Scancode code) {
    for (const KeyCode& k : KEYS)
        if (k.code == code) return k.key;
    return std::nullopt;
}

SDL_Scancode ScancodeOf(Platform::Key key) {
    for (const KeyCode& k : KEYS)
        if (k.key == key) return k.code;
    return SDL_SCANCODE_UNKNOWN;
}

bool KeyReachesGame(Platform::Key key, bool developmentKeys) {
    return developmentKeys || (key != Platform::Key::Space && key != Platform::Key::Backspace);
}

}  // namespace App
