#pragma once
// The on-screen joystick. (Filled in by the UI work.)
#include "platform/Component.h"

namespace Platform {

class Joystick : public Component {
public:
    /// Deflection as a ground-plane vector (x right, z forward, y 0); length 0 at rest to 1.
    Vec3 Direction() const { return direction; }
    /// Sets the deflection directly (tests and scripted players); clamped to length 1.
    void SetDirection(const Vec3& value);

private:
    Vec3 direction{0.0f};
};

}  // namespace Platform
