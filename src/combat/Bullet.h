#pragma once
// A shot that flies straight at a fixed aim point and hurts the first enemy or barrel it touches.
// It lives half a second at most. Shooters create it from a template (see Shot.h) and call Seek.
#include "combat/Hittable.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class Collider;
}

namespace Gameplay {

class Bullet : public Platform::Component {
public:
    /// Seconds a bullet lives when it hits nothing.
    static constexpr float LIFETIME = 0.5f;

    /// Authored fields: speed, damage.
    static void Describe(Platform::TypeBuilder<Bullet>& t);

    /// Sets the point the shot flies at, in world space.
    virtual void Seek(const Platform::Vec3& point) { target = point; }

    /// Flight speed in metres per second.
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    /// Hit points taken from each target.
    int Damage() const { return damage; }
    void SetDamage(int value) { damage = value; }
    /// The aim point, world space.
    const Platform::Vec3& Target() const { return target; }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;

    /// Hits everything hittable on the object touched (its enemy, its barrel), then removes the shot.
    virtual void HitTarget(Platform::Collider& other);
    /// True for the tags a shot reacts to.
    static bool IsTargetTag(const Platform::SceneObject& object);
    /// Moves the object toward the aim point by speed x frame time.
    void StepTowardTarget();

    float speed = 20.0f;
    int damage = 1;
    Platform::Vec3 target{0.0f};
    Platform::Vec3 direction{0.0f};
};

}  // namespace Gameplay
