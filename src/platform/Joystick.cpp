#include "platform/Joystick.h"

namespace Platform {

void Joystick::SetDirection(const Vec3& value) {
    Vec3 flat(value.x, 0.0f, value.z);
    const float len = glm::length(flat);
    direction = len > 1.0f ? flat / len : flat;
}

}  // namespace Platform
