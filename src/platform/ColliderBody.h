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
    /// The pair lists come from `pool`, the pool of the scene the collider first joins.
    explicit ColliderBody(const ScenePool& pool)
        : touching(PoolAllocator<Touch>(pool)), touchedBy(PoolAllocator<Collider*>(pool)) {}

    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    /// The world holding the collider, or null while it is out.
    Physics* world = nullptr;
    /// Slot in the world's list of colliders, and in its list of solids' boxes while a solid.
    std::size_t slot = 0;
    static constexpr std::size_t NOT_SOLID = static_cast<std::size_t>(-1);
    std::size_t solidSlot = NOT_SOLID;
    /// Bumped at every entry into the world, so that callbacks queued before a leave and a
    /// re-entry are recognised as stale.
    uint32_t generation = 0;
    /// A collider overlapping this trigger, with the step that last saw it.
    struct Touch {
        Collider* other;
        uint64_t step;
    };
    /// While a trigger: the colliders overlapping it now. A short list scanned in place is far
    /// cheaper, with thousands of pairs a step, than a lookup in one table of every pair.
    std::vector<Touch, PoolAllocator<Touch>> touching;
    /// The triggers whose `touching` lists this collider, so that leaving the world drops every
    /// pair it is part of without searching the others.
    std::vector<Collider*, PoolAllocator<Collider*>> touchedBy;
    /// Its leaf in the physics world's pair groups: the group (layer and kind), its place in the
    /// group's boxes, and its node in the group's tree while the group has one.
    static constexpr std::size_t NO_LEAF = static_cast<std::size_t>(-1);
    int group = -1;
    std::size_t leaf = NO_LEAF;
    btDbvtNode* node = nullptr;
    /// Where the leaf's pairs stand: kept from the last step, to be looked for again (its box
    /// came or moved), or looked for already in this step's search.
    enum class PairSearch : uint8_t { Kept, Due, Done };
    PairSearch pairSearch = PairSearch::Kept;
    /// How the object was filed in the broadphase.
    bool trigger = false;
    bool kinematic = false;
    /// The object's transform stamp when the Bullet object was last placed: a step skips the
    /// collider while it is unchanged.
    uint64_t placedStamp = 0;
    /// World-space shape dimensions the current Bullet shape was built with (sphere: radius;
    /// box: half extents; capsule: radius, full height).
    Vec3 dimensions{-1.0f};
    /// Bullet's box of the collider where it was last placed (the one Bullet's broadphase would
    /// hold had it been told of every move; see Physics::UpdateBounds).
    btVector3 aabbMin{0.0f, 0.0f, 0.0f};
    btVector3 aabbMax{0.0f, 0.0f, 0.0f};
};

}  // namespace Platform
