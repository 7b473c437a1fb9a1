#pragma once
// Marks an object (and its children) as moved only through its transform, never pushed by the
// world: its colliders are kinematic objects in the collision world.
#include "platform/Component.h"

namespace Platform {

class KinematicBody : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Platform
