#pragma once
// Bullet's side of one collider: its collision object and shape. Only the physics code includes
// this; the game sees Collider alone.
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/PoolAllocator.h"

namespace Platform {

class Physics;
class Collider;

// Broadphase groups of our own: solids only ever pair with triggers, so walls standing on the
// ground cost nothing per step.
constexpr int TRIGGER_GROUP = 1 << 6;
constexpr int SOLID_GROUP = 1 << 7;

struct ColliderBody {
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    /// The world holding the collider, or null while it is out.
    Physics* world = nullptr;
    /// Slot in the world's list of colliders.
    std::size_t slot = 0;
    /// Bumped at every entry into the world, so that callbacks queued before a leave and a
    /// re-entry are recognised as stale.
    uint32_t generation = 0;
    /// The other side of every trigger pair the world holds for this collider (as trigger or as
    /// other; a pair of triggers lists its partner twice), so that leaving the world drops its
    /// pairs without searching the whole table.
    std::vector<Collider*, PoolAllocator<Collider*>> partners;
    /// How the object was filed in the broadphase.
    bool trigger = false;
    bool kinematic = false;
    /// World-space shape dimensions the current Bullet shape was built with (sphere: radius;
    /// box: half extents; capsule: radius, full height).
    Vec3 dimensions{-1.0f};
};

}  // namespace Platform
