#pragma once
// The small demo scene shown before the game's own components exist: ground, a few walls, a
// capsule the joystick walks, the camera rig following it, a panel with a label and a button
// that counts clicks. Built in code until the data loader reads data/scene.json.
#include "platform/Scene.h"

namespace App {

/// Builds the demo into `scene`.
void BuildDemoScene(Platform::Scene& scene);

}  // namespace App
