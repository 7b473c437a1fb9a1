/*
 * Converts between Euler angles, quaternions and directions, and steps or eases values toward a
 * target. Angles come in and go out in degrees; radians appear only around the trigonometric
 * calls. Nothing is remembered between calls: the damping functions update the velocity through
 * the caller's reference, so the caller passes the same variable at each step. RotateTowards
 * measures its step with Angle, and SmoothDampAngle reduces wrapping to a plain SmoothDamp through
 * DeltaAngle.
 */
#include "platform/Math.h"

#include <cmath>

namespace Platform::Math {

Quat FromEuler(const Vec3& degrees) {
    const Quat yaw = glm::angleAxis(degrees.y * DEG_TO_RAD, UP);
    const Quat pitch = glm::angleAxis(degrees.x * DEG_TO_RAD, RIGHT);
    const Quat roll = glm::angleAxis(degrees.z * DEG_TO_RAD, FORWARD);
    // The rightmost factor acts on a vector first. ToEuler takes apart this same order, so the two
    // must change together.
    return glm::normalize(yaw * pitch * roll);
}

static float Wrap360(float degrees) {
    // The remainder keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    // Rounding noise just under zero would otherwise read as almost a full turn: -0.0001 becomes
    // 359.9999 and then 0.
    if (d >= 359.9995f) d = 0.0f;
    return d;
}

Vec3 ToEuler(const Quat& q) {
    // Inverse of yaw * pitch * roll (YXZ order).
    const Mat4 m = glm::mat4_cast(glm::normalize(q));
    // Column-major: m[col][row].
    const float m12 = m[2][1];  // row 1, col 2
    const float sinPitch = -m12;
    float pitch, yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        pitch = std::asin(sinPitch);
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Near straight up or down the cosine of the pitch vanishes, and yaw and roll turn about
        // the same axis. Roll is set to zero and yaw takes the whole turn, read from the right
        // vector.
        pitch = sinPitch > 0 ? PI / 2 : -PI / 2;
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0.0f;
    }
    return {Wrap360(pitch * RAD_TO_DEG), Wrap360(yaw * RAD_TO_DEG), Wrap360(roll * RAD_TO_DEG)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return Identity();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    // A cross product this short has no usable direction to normalise. RIGHT replaces `up` unless
    // `f` lies close to the x axis, where FORWARD is the better separated one.
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: pick any right vector.
        r = glm::cross(std::fabs(f.x) < 0.9f ? RIGHT : FORWARD, f);
        r = glm::cross(f, r);
        r = glm::cross(r, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis;
    basis[0] = r;
    basis[1] = u;
    basis[2] = f;
    return glm::normalize(glm::quat_cast(basis));
}

float Angle(const Quat& a, const Quat& b) {
    // A quaternion and its negation are the same rotation, so the sign of the dot product is
    // dropped. The test below keeps a rounded value above 1 away from acos, which would give NaN.
    const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * RAD_TO_DEG;
}

float Angle(const Vec3& a, const Vec3& b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-9f || lb < 1e-9f) return 0.0f;
    float c = glm::dot(a, b) / (la * lb);
    // Rounding can push the cosine of parallel vectors slightly past 1 or -1, where acos gives
    // NaN.
    c = c < -1.0f ? -1.0f : (c > 1.0f ? 1.0f : c);
    return std::acos(c) * RAD_TO_DEG;
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
    const float angle = Angle(from, to);
    if (angle <= 1e-4f) return to;
    // The share of the turn to make: 10 degrees allowed out of 40 gives 0.25.
    const float t = maxDegrees >= angle ? 1.0f : maxDegrees / angle;
    return glm::normalize(glm::slerp(from, to, t));
}

float Heading(const Vec3& direction) { return std::atan2(direction.x, direction.z) * RAD_TO_DEG; }

float DeltaAngle(float current, float target) {
    // From 350 to 10 the difference is -340, which the last correction turns into 20.
    float d = std::fmod(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    smoothTime = smoothTime < 0.0001f ? 0.0001f : smoothTime;
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // The polynomial approximates e^x, so this is the decay over the step.
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    change = change < -maxChange ? -maxChange : (change > maxChange ? maxChange : change);
    // Moves the working target to match the clamped distance; the true one is kept for the
    // overshoot test.
    target = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        // The output was just set to the target, so the velocity ends at zero.
        velocity = dt > 0.0f ? (output - originalTarget) / dt : 0.0f;
    }
    return output;
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
    // The unwrapped target may leave 0..360: from 350 toward 10 it is 370, and the result is not
    // wrapped back.
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, dt, maxSpeed);
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt) {
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, dt)};
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float len = glm::length(d);
    // The second test matters only for a `maxDelta` below 1e-9, negative ones included, and avoids
    // dividing by zero.
    if (len <= maxDelta || len < 1e-9f) return target;
    return current + d / len * maxDelta;
}

}  // namespace Platform::Math
