#pragma once
// A walking character: an upright capsule of its own that moves only when told to, colliding
// with and sliding along solid colliders. Small obstacles (a turret, a barrel, a post) are slid
// round as if they were round, so a push a little off their centre carries him past them; long
// ones (walls) keep the part of the push along them. No move leaves him inside a solid collider:
// whatever moved into him is left by the shortest way along the ground, and a thing that appeared
// around him (a turret built where he stands) by a step to the nearest free spot beside it.
// Triggers never block it, but they see it as a solid collider on its object's layer. Gravity
// is the caller's business.
#include "platform/Collider.h"

namespace Platform {

template <class C>
class TypeBuilder;

class CharacterController : public CapsuleCollider {
public:
    /// Moves the object by `motion` (world metres), sliding along solid colliders, stepping onto
    /// ledges up to the step offset and refusing slopes steeper than the slope limit.
    /// Ignored while the controller is not in the world.
    void Move(const Vec3& motion);
    /// Moves out of whatever still solid collider grew or appeared around the capsule since the
    /// last move, as every Move does first; for a character standing still, who is not shoved by
    /// moving bodies (enemies) walking into him.
    void Depenetrate();
    /// True when the last Move ended touching walkable ground.
    bool IsGrounded() const { return grounded; }
    /// Metres by which the capsule, where it is now, reaches into the deepest solid collider
    /// (0 when it touches none).
    float DeepestOverlap();
    /// Overlaps up to this depth (metres) are contact, not being inside.
    static constexpr float OVERLAP_TOLERANCE = 0.01f;
    /// Obstacles whose footprint is at most this wide (metres) are slid round as round ones.
    static constexpr float ROUND_OBSTACLE_WIDTH = 2.5f;

    /// Gap in metres the controller keeps between its capsule and solid surfaces.
    float SkinWidth() const { return skinWidth; }
    void SetSkinWidth(float value) { skinWidth = value; }
    /// Steepest walkable slope in degrees from the horizontal.
    float SlopeLimit() const { return slopeLimit; }
    void SetSlopeLimit(float value) { slopeLimit = value; }
    /// Highest ledge in metres the controller walks onto.
    float StepOffset() const { return stepOffset; }
    void SetStepOffset(float value) { stepOffset = value; }

    /// Authored fields: isTrigger, center, radius, height, skinWidth, slopeLimit, stepOffset.
    static void Describe(TypeBuilder<CharacterController>& t);

protected:
    bool KeepsUpright() const override { return true; }

private:
    enum class Phase { Up, Across, Down };
    struct Hit;

    /// Sweeps the capsule from `centre` along `motion`, sliding on what it meets; returns the end.
    Vec3 Slide(Vec3 centre, const Vec3& motion, Phase phase);
    /// Pushes `centre` out of solid colliders it overlaps (still ones only, when asked); returns
    /// the new centre.
    Vec3 RecoverFromPenetration(Vec3 centre, bool staticOnly);
    /// The free centre nearest to `centre` at its height, or `centre` when none is near.
    Vec3 NearestFreeSpot(const Vec3& centre, bool staticOnly);
    /// The deepest overlap at `centre`, and the way out of it.
    float OverlapAt(const Vec3& centre, Vec3& push, bool staticOnly);
    bool Sweep(const Vec3& centre, const Vec3& direction, float distance, Hit& hit) const;
    bool Walkable(const Vec3& normal) const;
    void PlaceBody(const Vec3& centre);

    float skinWidth = 0.02f;
    float slopeLimit = 45.0f;
    float stepOffset = 0.3f;
    bool grounded = false;
};

}  // namespace Platform
