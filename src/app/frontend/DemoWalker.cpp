#include "app/frontend/DemoWalker.h"

namespace App {

void DemoWalker::Update() {
    const Platform::Joystick* stick = joystick.Get();
    if (!stick) return;
    const Platform::Vec3 d = stick->Direction();
    if (glm::length(d) < 1e-4f) return;
    Platform::SceneObject& self = Object();
    self.SetPosition(self.Position() + d * speed * DeltaTime());
    self.SetRotation(Platform::Math::LookRotation(d));
}

}  // namespace App
