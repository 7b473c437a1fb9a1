#include "app/frontend/DemoWalker.h"

#include "platform/CharacterController.h"

namespace App {

void DemoWalker::Update() {
    const Platform::Joystick* stick = joystick.Get();
    if (!stick) return;
    const Platform::Vec3 d = stick->Direction();
    if (glm::length(d) < 1e-4f) return;
    Platform::SceneObject& self = Object();
    const Platform::Vec3 motion = d * speed * DeltaTime();
    // Walls stop the walk when the object has a controller; without one it glides freely.
    if (auto* controller = self.GetComponent<Platform::CharacterController>())
        controller->Move(motion);
    else
        self.SetPosition(self.Position() + motion);
    self.SetRotation(Platform::Math::LookRotation(d));
}

}  // namespace App
