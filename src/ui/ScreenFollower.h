#pragma once
// Keeps a screen item over a point of the 3D world: the items over turret sites and over the
// soldier all place themselves this way, once per frame.
#include "platform/Camera.h"
#include "platform/SceneObject.h"

namespace Gameplay {

class ScreenFollower {
public:
    /// Puts `item`'s pivot where `camera` sees `world` + (0, 0, `forwardOffset`) + the camera's up
    /// (metres); pixels, no smoothing or clamping. Items without a UiRect stay where they are.
    static void Place(Platform::SceneObject& item, const Platform::Camera& camera, const Platform::Vec3& world,
                      float forwardOffset);
};

}  // namespace Gameplay
