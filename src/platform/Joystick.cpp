/*
 * Turns pointer drags and held keys into one ground-plane direction. While a pointer holds the
 * stick, its moves drive the direction and key changes are only stored; release or disabling falls
 * back to the stored keys.
 */
#include "platform/Joystick.h"

namespace Platform {
namespace {

Vec2 ClampLength(const Vec2& v, float maxLength) {
    const float length = glm::length(v);
    return length > maxLength ? v * (maxLength / length) : v;
}

}  // namespace

void Joystick::SetDirection(const Vec3& value) {
    Vec3 flat(value.x, 0.0f, value.z);
    const float len = glm::length(flat);
    // Only longer vectors are shortened, so a partial deflection keeps its strength.
    direction = len > 1.0f ? flat / len : flat;
}

void Joystick::SetKeyDeflection(const Vec2& value) {
    keyDeflection = ClampLength(value, 1.0f);
    if (!held) direction = ToGround(keyDeflection);
}

void Joystick::OnPointerDown(const Vec2& position) {
    held = true;
    centre = position;
    knob = position;
    direction = Vec3(0.0f);
}

void Joystick::OnPointerMove(const Vec2& position) {
    if (!held) return;
    knob = Knob(centre, position, radius);
    direction = ToGround(Deflection(centre, position, radius));
}

void Joystick::OnPointerUp(const Vec2& position) { Release(); }

void Joystick::OnDisable() { Release(); }

void Joystick::Release() {
    // Without a hold there is nothing to end, and going on would overwrite a direction given
    // through SetDirection.
    if (!held) return;
    held = false;
    knob = centre;
    direction = ToGround(keyDeflection);
}

Vec2 Joystick::Deflection(const Vec2& centre, const Vec2& pointer, float radius) {
    // Also catches a NaN radius. With radius 120, a drag of 60 right and 60 up the screen gives
    // (0.5, 0.5).
    if (!(radius > 0.0f)) return Vec2(0.0f);
    const Vec2 offset = pointer - centre;
    // Screen y grows downward; the stick's up is forward.
    return ClampLength(Vec2(offset.x, -offset.y) / radius, 1.0f);
}

Vec2 Joystick::KeysToDeflection(bool left, bool right, bool up, bool down) {
    // Opposite keys cancel; two neighbours make a diagonal of full length, not 1.41.
    const Vec2 raw(float(right) - float(left), float(up) - float(down));
    return ClampLength(raw, 1.0f);
}

Vec2 Joystick::Knob(const Vec2& centre, const Vec2& pointer, float radius) {
    if (!(radius > 0.0f)) return centre;
    return centre + ClampLength(pointer - centre, radius);
}

}  // namespace Platform
