#pragma once
// How the soldier and the turrets fire: the shot is built from its template at the muzzle, as a
// child of the shooter's parent object, and sent at the aim point. Speed and damage are the
// template's own; the shot removes itself and the shooter keeps no hold on it.
#include "platform/Scene.h"

namespace Gameplay {

/// Creates a shot from `shot` at the muzzle's world position and rotation under `parent` and, when
/// it carries a Bullet (or Projectile), sends it at `aimPoint` (world space). Returns the shot, or
/// null for an empty template.
Platform::SceneObject* FireShot(const Platform::TemplateRef& shot, const Platform::SceneObject& muzzle,
                                Platform::SceneObject* parent, const Platform::Vec3& aimPoint);

}  // namespace Gameplay
