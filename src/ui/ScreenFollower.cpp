#include "ui/ScreenFollower.h"

#include "platform/UiRect.h"

namespace Gameplay {

void ScreenFollower::Place(Platform::SceneObject& item, const Platform::Camera& camera, const Platform::Vec3& world,
                           float forwardOffset) {
    Platform::UiRect* rect = item.GetComponent<Platform::UiRect>();
    if (!rect) return;
    // The lift is the camera's own up, so the item sits above its object however the rig is tilted.
    const Platform::Vec3 anchor = world + Platform::Vec3(0.0f, 0.0f, forwardOffset) + camera.Object().Up();
    rect->SetScreenPosition(camera.WorldToScreenPoint(anchor).position);
}

}  // namespace Gameplay
