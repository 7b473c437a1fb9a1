/*
 * Checks a floating joystick, first its static mapping from pointer or keys to a ground direction,
 * then the component that holds the state. A press sets the centre, moves deflect the stick
 * relative to it, and release hands control back to the keys. Screen y points down while the
 * ground's forward is +z, so an upward drag has to come out as positive z.
 */
#include <gtest/gtest.h>

#include "platform/Joystick.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

TEST(JoystickMappingTest, DragOverRadiusMapsToTheGround) {
    const Vec2 centre{300.0f, 700.0f};
    const float radius = 100.0f;
    struct Case {
        const char* what;
        Vec2 drag;      // pointer minus centre, pixels, y down
        Vec3 ground;    // expected direction
    };
    const Case cases[] = {
        {"at rest", {0, 0}, {0, 0, 0}},
        {"half right", {50, 0}, {0.5f, 0, 0}},
        {"half left", {-50, 0}, {-0.5f, 0, 0}},
        {"half up is forward", {0, -50}, {0, 0, 0.5f}},
        {"full down is back", {0, 100}, {0, 0, -1}},
        {"beyond the radius clamps", {300, 0}, {1, 0, 0}},
        {"beyond on a diagonal keeps the heading", {300, -300}, {0.70710678f, 0, 0.70710678f}},
    };
    for (const Case& c : cases) {
        // Runs both halves of the mapping: a drag of (0, -50) over a radius of 100 is half a
        // deflection upward and ends as (0, 0, 0.5) on the ground.
        const Vec3 d = Joystick::ToGround(Joystick::Deflection(centre, centre + c.drag, radius));
        EXPECT_NEAR(d.x, c.ground.x, 1e-5f) << c.what;
        EXPECT_EQ(d.y, 0.0f) << c.what;
        EXPECT_NEAR(d.z, c.ground.z, 1e-5f) << c.what;
    }
    // A zero radius must give no deflection instead of a division by zero.
    EXPECT_EQ(Joystick::Deflection(centre, centre + Vec2(10, 0), 0.0f), Vec2(0.0f));
    // The knob stays in screen pixels: 250 px down is cut to the radius of 100, while (30, 40) is
    // only 50 px long and stays as it is.
    EXPECT_EQ(Joystick::Knob(centre, centre + Vec2(0, 250), radius), centre + Vec2(0, 100));
    EXPECT_EQ(Joystick::Knob(centre, centre + Vec2(30, 40), radius), centre + Vec2(30, 40));
}

TEST(JoystickMappingTest, KeysMakeUnitDirections) {
    struct Case {
        bool left, right, up, down;
        Vec2 deflection;
    };
    const float d = 0.70710678f;
    // Opposite keys cancel, so left, right and up together leave plain up. Two keys at right
    // angles are scaled to length 1, 0.7071 on each axis, or diagonals would be faster.
    const Case cases[] = {
        {false, false, false, false, {0, 0}}, {false, true, false, false, {1, 0}},
        {false, false, true, false, {0, 1}},  {true, false, false, true, {-d, -d}},
        {true, true, true, false, {0, 1}},    {true, true, true, true, {0, 0}},
    };
    for (const Case& c : cases) {
        const Vec2 v = Joystick::KeysToDeflection(c.left, c.right, c.up, c.down);
        EXPECT_NEAR(v.x, c.deflection.x, 1e-5f) << c.left << c.right << c.up << c.down;
        EXPECT_NEAR(v.y, c.deflection.y, 1e-5f) << c.left << c.right << c.up << c.down;
    }
}

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        joystick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        // Distances in the tests below are measured against this: 40 px is half a deflection, 80
        // px a full one.
        joystick->SetRadius(80.0f);
    }
    Scene scene;
    Joystick* joystick = nullptr;
};

TEST_F(JoystickTest, FloatingStickFollowsOnePress) {
    // The press itself becomes the centre, so it gives no direction until the pointer moves.
    joystick->OnPointerDown({200.0f, 200.0f});
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Centre(), Vec2(200.0f, 200.0f));
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    joystick->OnPointerMove({240.0f, 200.0f});
    EXPECT_NEAR(glm::length(joystick->Direction()), 0.5f, 1e-5f);
    // 300 px below the centre is past the radius: the direction stops at length 1 and the knob at
    // 200 + 80 = 280.
    joystick->OnPointerMove({200.0f, 500.0f});
    EXPECT_NEAR(joystick->Direction().z, -1.0f, 1e-5f);
    EXPECT_EQ(joystick->KnobPosition(), Vec2(200.0f, 280.0f));
    joystick->OnPointerUp({200.0f, 500.0f});
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    // A move without a press does nothing.
    joystick->OnPointerMove({400.0f, 400.0f});
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
}

TEST_F(JoystickTest, KeysCountWhileNoPointerHolds) {
    joystick->SetKeyDeflection({1.0f, 1.0f});  // D and W together
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f);
    EXPECT_GT(joystick->Direction().z, 0.0f);

    joystick->OnPointerDown({100.0f, 100.0f});
    joystick->OnPointerMove({60.0f, 100.0f});
    joystick->SetKeyDeflection({0.0f, -1.0f});  // the finger wins while it holds
    // The finger is 40 px left of the centre, and 40 / 80 gives -0.5; the key value set meanwhile
    // must not show.
    EXPECT_NEAR(joystick->Direction().x, -0.5f, 1e-5f);
    joystick->OnPointerUp({60.0f, 100.0f});
    // The key value that came in during the hold was kept and counts as soon as the finger lifts,
    // without being sent again.
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f, 0.0f, -1.0f));
    joystick->SetKeyDeflection({0.0f, 0.0f});
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
}

TEST_F(JoystickTest, DisablingReleasesAHeldStick) {
    joystick->OnPointerDown({100.0f, 100.0f});
    joystick->OnPointerMove({180.0f, 100.0f});
    // No pointer-up arrives here, so going inactive has to clear the press by itself; otherwise
    // the stick would stay deflected.
    joystick->Object().SetActive(false);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
}

TEST_F(JoystickTest, ScriptedDirectionHoldsUntilTheNextInput) {
    joystick->SetDirection({0.0f, 5.0f, 3.0f});
    // The height is dropped and the rest is scaled to length 1: (0, 5, 3) becomes (0, 0, 3) and
    // then (0, 0, 1).
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f, 0.0f, 1.0f));
    joystick->OnPointerUp({0.0f, 0.0f});  // a stray release is no input
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f, 0.0f, 1.0f));
    // A key deflection of zero still counts as input and ends the scripted direction.
    joystick->SetKeyDeflection({0.0f, 0.0f});
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
}

}  // namespace
