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
    /// Its place in the world's list of triggers that have pairs, while it is there.
    static constexpr std::size_t NOT_TOUCHING = static_cast<std::size_t>(-1);
    std::size_t toucherSlot = NOT_TOUCHING;
    /// Its node in its pair group's tree while the group has one (the group and the leaf are in
    /// the world's list of colliders, see Physics::Placement).
    btDbvtNode* node = nullptr;
    /// Where the leaf's pairs stand: kept from the last step, to be looked for again (its box
    /// came or moved), or looked for already in this step's search.
    enum class PairSearch : uint8_t { Kept, Due, Done };
    PairSearch pairSearch = PairSearch::Kept;
    /// How the object was filed in the broadphase (and whether a trigger: see Physics::Placement).
    bool kinematic = false;
    /// World-space shape dimensions the current Bullet shape was built with (sphere: radius;
    /// box: half extents; capsule: radius, full height).
    Vec3 dimensions{-1.0f};
};

}  // namespace Platform
