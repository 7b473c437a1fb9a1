/*
 * Checks how SDL's keyboard state and scancodes become movement and game keys, on hand-built input
 * with no window or events. Held keys come from an array indexed by scancode and passed with its
 * length, and end as four direction flags. Single keys go through an optional Key, which is empty
 * for an unmapped scancode, and a separate rule weighs that Key against the development flag.
 */
#include "app/frontend/KeyJoystick.h"

#include <gtest/gtest.h>


using namespace App;

TEST(KeyJoystick, WasdAndArrowsAreTheSameStick) {
    unsigned char state[SDL_NUM_SCANCODES] = {};
    state[SDL_SCANCODE_W] = 1;
    state[SDL_SCANCODE_RIGHT] = 1;
    const HeldKeys keys = HeldFromScancodes(state, SDL_NUM_SCANCODES);
    EXPECT_TRUE(keys.forward);
    EXPECT_TRUE(keys.right);
    EXPECT_FALSE(keys.back);
    EXPECT_FALSE(keys.left);
}

TEST(KeyJoystick, ShortOrMissingKeyboardStateHoldsNothing) {
    const HeldKeys none = HeldFromScancodes(nullptr, SDL_NUM_SCANCODES);
    EXPECT_FALSE(none.forward || none.back || none.left || none.right);
    // SDL_SCANCODE_A is 4, one past the last index here, so the length must be checked before each
    // read.
    unsigned char state[4] = {1, 1, 1, 1};  // shorter than any movement scancode
    const HeldKeys shortState = HeldFromScancodes(state, 4);
    EXPECT_FALSE(shortState.forward || shortState.back || shortState.left || shortState.right);
}

TEST(KeyJoystick, DevelopmentKeysMapAndOthersDoNot) {
    using Platform::Key;
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_SPACE), Key::Space);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_BACKSPACE), Key::Backspace);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_ESCAPE), Key::Escape);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_F11), Key::F11);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_F12), Key::F12);
    EXPECT_EQ(KeyFromScancode(SDL_SCANCODE_LEFT), Key::Left);
    EXPECT_FALSE(KeyFromScancode(SDL_SCANCODE_Q).has_value());
}


// Two scancodes mapped to one Key would fail here, since ScancodeOf can give back only one of
// them.
TEST(KeyJoystick, EveryMappedKeyHasItsScancodeBack) {
    for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
        if (const auto key = KeyFromScancode(static_cast<SDL_Scancode>(code))) {
            EXPECT_EQ(ScancodeOf(*key), code);
        }
    }
}

// Space completes and Backspace loses the level only in a game started with --dev.
TEST(KeyJoystick, DevelopmentKeysReachTheGameOnlyInDevelopment) {
    using Platform::Key;
    struct Case {
        Key key;
        bool dev, reaches;
    };
    // Escape, F12 and W pass without the flag, so it must hold back particular keys, not the whole
    // keyboard.
    const Case cases[] = {
        {Key::Space, false, false},    {Key::Backspace, false, false}, {Key::Space, true, true},
        {Key::Backspace, true, true},  {Key::Escape, false, true},     {Key::F12, false, true},
        {Key::W, false, true},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyReachesGame(c.key, c.dev), c.reaches) << static_cast<int>(c.key);
}
