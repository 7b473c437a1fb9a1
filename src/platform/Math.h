#pragma once
// World conventions: left-handed, y up, +z forward, +x right. Rotations are quaternions;
// Euler angles are degrees (pitch x, yaw y, roll z), applied roll, then pitch, then yaw.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool operator==(const Color&) const = default;
};

namespace Math {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG_TO_RAD = PI / 180.0f;
constexpr float RAD_TO_DEG = 180.0f / PI;

inline const Vec3 FORWARD{0.0f, 0.0f, 1.0f};
inline const Vec3 UP{0.0f, 1.0f, 0.0f};
inline const Vec3 RIGHT{1.0f, 0.0f, 0.0f};

/// Identity rotation.
inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

/// Rotation from Euler angles in degrees (pitch about x, yaw about y, roll about z).
Quat FromEuler(const Vec3& degrees);

/// Euler angles in degrees, each in [0, 360), of a rotation.
Vec3 ToEuler(const Quat& rotation);

/// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as it can be.
/// A zero `forward` gives the identity.
Quat LookRotation(const Vec3& forward, const Vec3& up = UP);

/// Turns `from` toward `to` by at most `maxDegrees` degrees.
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);

/// Angle in degrees between two rotations, 0..180.
float Angle(const Quat& a, const Quat& b);

/// Angle in degrees between two vectors, 0..180; 0 when either is zero.
float Angle(const Vec3& a, const Vec3& b);

/// Heading in degrees of a ground-plane direction: atan2(x, z), 0 = +z, 90 = +x.
float Heading(const Vec3& direction);

/// Shortest signed difference `target - current` in degrees, in (-180, 180].
float DeltaAngle(float current, float target);

/// Critically damped approach of `current` toward `target` (degrees, wrapping at 360).
/// `velocity` is kept by the caller between calls; `smoothTime` and `dt` in seconds.
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime, float dt,
                      float maxSpeed = 1e30f);

/// Critically damped approach of a value; the same as SmoothDampAngle without wrapping.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = 1e30f);

/// Critically damped approach of a point; `velocity` in metres per second, kept by the caller.
Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt);

/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// Distance in metres between two points.
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

/// Ground-plane distance (x and z only) in metres.
inline float GroundDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }

/// Clamps to 0..1.
inline float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

/// Linear interpolation.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace Math
}  // namespace Platform
