#pragma once
// Demo only, no game rule: walks its object on the ground along the joystick's deflection.
#include "platform/Component.h"
#include "platform/Joystick.h"

namespace App {

class DemoWalker : public Platform::Component {
public:
    /// Metres per second at full deflection.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value > 0.0f ? value : speed; }
    void SetJoystick(Platform::Joystick* value) { joystick = Platform::Ref<Platform::Joystick>(value); }

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Joystick> joystick;
    float speed = 5.0f;
};

}  // namespace App
