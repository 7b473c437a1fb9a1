#pragma once
// Exact overlap answers for the shape pairs a fight is made of (spheres, upright capsules and
// boxes), computed straight from Bullet's objects so they agree with its narrow phase: a sphere is
// its radius, a capsule the segment between its cap centres plus its radius, a box the box
// inside its margin rounded by the margin. Thousands of trigger pairs a step go through these
// instead of a contact test each.

class btCollisionObject;

namespace Platform {

/// The answer of an exact overlap test.
enum class ShapeOverlap { Apart, Touching, Unknown };

/// Whether the shapes of `a` and `b` overlap or touch where their world transforms put them;
/// Unknown for the pairs left to Bullet's narrow phase (box with box, box with capsule).
ShapeOverlap ExactOverlap(const btCollisionObject& a, const btCollisionObject& b);

}  // namespace Platform
