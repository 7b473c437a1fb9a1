#pragma once
// Demo only, no game rule: walks its object on the ground along the joystick's deflection.
#include "platform/Component.h"
#include "platform/Joystick.h"
#include "platform/TypeBuilder.h"

namespace App {

class DemoWalker : public Platform::Component {
public:
    /// Metres per second at full deflection.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value > 0.0f ? value : speed; }
    /// The stick it walks by; null stands still.
    void SetJoystick(Platform::Joystick* value) { joystick = Platform::Ref<Platform::Joystick>(value); }

    /// Authored fields: speed (metres per second), joystick.
    static void Describe(Platform::TypeBuilder<DemoWalker>& t) {
        t.Field("speed", &DemoWalker::speed);
        t.Field("joystick", &DemoWalker::joystick);
        t.Limit([](const DemoWalker& w, Platform::DataIssues& issues) {
            if (!(w.speed > 0.0f)) issues.Fail("/speed", "a speed above zero metres per second is expected");
        });
    }

protected:
    void Update() override;

private:
    Platform::Ref<Platform::Joystick> joystick;
    float speed = 5.0f;
};

}  // namespace App
