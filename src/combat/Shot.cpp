/*
 * Creates a shot and aims it through its Bullet base, so plain bullets and projectiles take the
 * same path.
 */
#include "combat/Shot.h"

#include "combat/Bullet.h"

namespace Gameplay {

Platform::SceneObject* FireShot(const Platform::TemplateRef& shot, const Platform::SceneObject& muzzle,
                                Platform::SceneObject* parent, const Platform::Vec3& aimPoint) {
    if (!shot) return nullptr;
    Platform::SceneObject* object =
        muzzle.GetScene().Instantiate(*shot, muzzle.Position(), muzzle.Rotation(), parent);
    if (!object) return nullptr;
    // A shot without a Bullet is still returned, only unaimed.
    if (Bullet* bullet = object->GetComponent<Bullet>()) bullet->Seek(aimPoint);
    return object;
}

}  // namespace Gameplay
