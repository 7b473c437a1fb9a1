#include "app/frontend/KeyJoystick.h"

#include <gtest/gtest.h>

#include <vector>

using namespace App;

namespace {
struct KeysCase {
    const char* name;
    HeldKeys keys;
    Vec3 expected;
};
constexpr float D = 0.70710678f;
}  // namespace

TEST(KeyJoystick, HeldKeysGiveAUnitGroundDeflection) {
    const std::vector<KeysCase> cases = {
        {"none", {}, {0, 0, 0}},
        {"forward", {true, false, false, false}, {0, 0, 1}},
        {"back", {false, true, false, false}, {0, 0, -1}},
        {"left", {false, false, true, false}, {-1, 0, 0}},
        {"right", {false, false, false, true}, {1, 0, 0}},
        {"diagonal is not faster", {true, false, false, true}, {D, 0, D}},
        {"opposites cancel", {true, true, false, false}, {0, 0, 0}},
        {"all four cancel", {true, true, true, true}, {0, 0, 0}},
        {"three keys", {true, true, true, false}, {-1, 0, 0}},
    };
    for (const KeysCase& c : cases) {
        const Vec3 d = KeyDeflection(c.keys);
        EXPECT_NEAR(d.x, c.expected.x, 1e-5f) << c.name;
        EXPECT_EQ(d.y, 0.0f) << c.name;
        EXPECT_NEAR(d.z, c.expected.z, 1e-5f) << c.name;
    }
}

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

TEST(KeyJoystick, ADraggedStickWinsOverKeys) {
    const Vec3 stick(0.3f, 0.0f, 0.4f), keys(1.0f, 0.0f, 0.0f);
    EXPECT_EQ(CombinedDeflection(true, stick, keys), stick);
    EXPECT_EQ(CombinedDeflection(false, stick, keys), keys);
}
