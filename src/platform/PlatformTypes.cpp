#include "platform/PlatformTypes.h"

#include "platform/Collider.h"
#include "platform/FollowCameraRig.h"
#include "platform/Joystick.h"
#include "platform/NavigationSurface.h"
#include "platform/PanelGroup.h"

namespace Platform {

void RegisterPlatformTypes(TypeRegistry& registry) {
    registry.AddComponent<SphereCollider>("SphereCollider");
    registry.AddComponent<BoxCollider>("BoxCollider");
    registry.AddComponent<CapsuleCollider>("CapsuleCollider");
    // Named by the game's scene and levels (the controller's joystick and camera rig, a level's
    // navigation surface, the screens' panel groups); their own fields come with their owners.
    registry.AddComponent<NavigationSurface>("NavigationSurface");
    registry.AddComponent<Joystick>("Joystick");
    registry.AddComponent<FollowCameraRig>("FollowCameraRig");
    registry.AddComponent<PanelGroup>("PanelGroup");
}

}  // namespace Platform
