/*
 * Checks the math helpers for angles, rotations, damping and stepping. The tests hold them to one
 * convention: +z is forward, +x is a heading of 90 degrees, and y is up. Rotations are mostly
 * compared by what they do to a vector or by the angle between them, because different numbers can
 * describe the same rotation.
 */
#include <gtest/gtest.h>

#include "platform/Math.h"

using namespace Platform;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, HeadingFollowsTheWorldConvention) {
    struct Case {
        Vec3 direction;
        float heading;
    };
    for (const Case c : {Case{{0, 0, 1}, 0.0f}, Case{{1, 0, 0}, 90.0f}, Case{{-1, 0, 0}, -90.0f},
                         Case{{0, 0, -1}, 180.0f}, Case{{1, 0, 1}, 45.0f}}) {
        EXPECT_NEAR(Math::Heading(c.direction), c.heading, 1e-4f);
        // A yaw of that heading turns forward onto the direction.
        ExpectNear(Math::FromEuler({0, c.heading, 0}) * Math::FORWARD, glm::normalize(c.direction));
    }
}

TEST(MathTest, LookRotationPointsForwardAndKeepsUp) {
    for (const Vec3 dir : {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(3, 0, -4), Vec3(1, 1, 0)}) {
        const Quat q = Math::LookRotation(dir);
        ExpectNear(q * Math::FORWARD, glm::normalize(dir));
        // A right vector that stays level means the look direction has not tilted the view
        // sideways.
        EXPECT_NEAR(glm::dot(q * Math::RIGHT, Math::UP), 0.0f, 1e-4f);  // no roll
    }
    // A zero vector has no direction, so the result must leave forward unchanged and not turn into
    // NaN.
    ExpectNear(Math::LookRotation(Vec3(0)) * Math::FORWARD, Math::FORWARD);
    ExpectNear(Math::LookRotation(Math::UP) * Math::FORWARD, Math::UP);  // degenerate up still works
}

TEST(MathTest, EulerRoundTrip) {
    for (const Vec3 e : {Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(30, 45, 0), Vec3(10, 200, 15), Vec3(0, 270, 0)}) {
        const Quat q = Math::FromEuler(e);
        // Compares the rotations and not the triples, as several Euler triples can stand for one
        // rotation.
        EXPECT_LT(Math::Angle(q, Math::FromEuler(Math::ToEuler(q))), 1e-2f) << e.x << " " << e.y << " " << e.z;
    }
    // Angles come back in positive form: -90 reads as 270.
    ExpectNear(Math::ToEuler(Math::FromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(MathTest, RotateTowardsStepsByAtMostTheLimit) {
    const Quat from = Math::Identity();
    const Quat to = Math::FromEuler({0, 90, 0});
    // The two are 90 degrees apart, so a limit of 30 stops at 30 and one of 120 lands on the
    // target.
    EXPECT_NEAR(Math::Angle(from, Math::RotateTowards(from, to, 30.0f)), 30.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(to, Math::RotateTowards(from, to, 120.0f)), 0.0f, 1e-3f);
    EXPECT_NEAR(Math::Angle(from, to), 90.0f, 1e-3f);
}

TEST(MathTest, SmoothDampAngleTakesTheShortWayAndSettles) {
    float velocity = 0.0f;
    float angle = 350.0f;
    const float first = Math::SmoothDampAngle(angle, 10.0f, velocity, 0.1f, 0.02f);
    EXPECT_GT(first, 350.0f);  // across 360, not back through 180
    // Starts from 350 again but keeps the velocity of the first call; 200 steps of 0.02 s are 40
    // smooth times, enough to settle.
    for (int i = 0; i < 200; ++i) angle = Math::SmoothDampAngle(angle, 10.0f, velocity, 0.1f, 0.02f);
    EXPECT_NEAR(Math::DeltaAngle(angle, 10.0f), 0.0f, 1e-2f);
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 1.0f, 0.25f), 0.25f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(0.0f, 1.0f, 5.0f), 1.0f);
    EXPECT_FLOAT_EQ(Math::MoveTowards(1.0f, -1.0f, 0.5f), 0.5f);
    // The way to (3, 0, 4) is 5 long, so a step of 1 covers a fifth of it: (0.6, 0, 0.8).
    ExpectNear(Math::MoveTowards(Vec3(0), Vec3(3, 0, 4), 1.0f), Vec3(0.6f, 0, 0.8f));
    ExpectNear(Math::MoveTowards(Vec3(0), Vec3(3, 0, 4), 10.0f), Vec3(3, 0, 4));
}

}  // namespace
