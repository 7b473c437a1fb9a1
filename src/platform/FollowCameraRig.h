#pragma once
// The follow camera rig. (Filled in by the UI work.)
#include "platform/Component.h"

namespace Platform {

class FollowCameraRig : public Component {
public:
    /// The object the rig follows; null stops following (the rig stays where it is).
    void SetFollowTarget(SceneObject* target) { follow = Ref<SceneObject>(target); }
    /// The object the rig looks at; null stops turning.
    void SetLookAtTarget(SceneObject* target) { lookAt = Ref<SceneObject>(target); }
    SceneObject* FollowTarget() const { return follow.Get(); }
    SceneObject* LookAtTarget() const { return lookAt.Get(); }

private:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
};

}  // namespace Platform
