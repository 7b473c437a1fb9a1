#include "platform/KinematicBody.h"

#include "platform/Physics.h"
#include "platform/Scene.h"

namespace Platform {

// Colliders read the marker when they enter the world; these two keep those already in it current.
void KinematicBody::OnEnable() { GetScene().GetPhysics().RefreshKinematic(Object()); }

void KinematicBody::OnDisable() { GetScene().GetPhysics().RefreshKinematic(Object()); }

}  // namespace Platform
