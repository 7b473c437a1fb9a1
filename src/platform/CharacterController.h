#pragma once
// A walking character: an upright capsule of its own that moves only when told to, colliding
// with and sliding along solid colliders. Triggers never block it, but they see it as a solid
// collider on its object's layer. Gravity is the caller's business.
#include "platform/Collider.h"

namespace Platform {

class CharacterController : public CapsuleCollider {
public:
    /// Moves the object by `motion` (world metres), sliding along solid colliders, stepping onto
    /// ledges up to the step offset and refusing slopes steeper than the slope limit.
    /// Ignored while the controller is not in the world.
    void Move(const Vec3& motion);
    /// True when the last Move ended touching walkable ground.
    bool IsGrounded() const { return grounded; }

    /// Gap in metres the controller keeps between its capsule and solid surfaces.
    float SkinWidth() const { return skinWidth; }
    void SetSkinWidth(float value) { skinWidth = value; }
    /// Steepest walkable slope in degrees from the horizontal.
    float SlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float value) { slopeLimit = value; }
    /// Highest ledge in metres the controller walks onto.
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value) { stepOffset = value; }

protected:
    bool KeepsUpright() const override { return true; }

private:
    enum class Phase { Up, Across, Down };
    struct Hit;

    /// Sweeps the capsule from `centre` along `motion`, sliding on what it meets; returns the end.
    Vec3 Slide(Vec3 centre, const Vec3& motion, Phase phase);
    /// Pushes `centre` out of solid colliders it overlaps; returns the new centre.
    Vec3 RecoverFromPenetration(Vec3 centre);
    bool Sweep(const Vec3& centre, const Vec3& direction, float distance, Hit& hit) const;
    bool Walkable(const Vec3& normal) const;
    void PlaceBody(const Vec3& centre);

    float skinWidth = 0.02f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    bool grounded = false;
};

}  // namespace Platform
