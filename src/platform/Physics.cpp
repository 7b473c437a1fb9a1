#include "platform/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/ColliderBody.h"
#include "platform/KinematicBody.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/ShapeOverlap.h"

namespace Platform {

namespace {

// Smallest extent a shape is built with, in metres; zero or negative sizes become this.
constexpr float MIN_EXTENT = 1e-3f;
// Bullet's default box margin, cut down for thin boxes so the margin never eats the box.
constexpr float BOX_MARGIN = 0.04f;
// Pair lists the pools hold before the first frame, for each list length up to 32.
constexpr std::size_t WARM_PAIR_LISTS = 1024;
// One pair tree per layer and kind; the last two hold colliders on layers outside 0..31.
constexpr int OUTSIDE_LAYERS = LayerMask::LAYER_COUNT;
constexpr int GROUP_COUNT = (LayerMask::LAYER_COUNT + 1) * 2;
// Metres a leaf's box is padded by: an enemy walking at 3.4 m/s leaves it every few steps only.
constexpr float LEAF_MARGIN = 0.25f;
// Places ahead in the step's walk whose collider's lines are asked for (see Physics::Step).
constexpr std::size_t PREFETCH_AHEAD = 8;
// Squared length of the diagonal above which Bullet sets a moving object's box aside as broken.
constexpr btScalar MAX_BOX_LENGTH2 = 1e12f;
// Rebalancing passes a tree gets each step, keeping a moving crowd's tree shallow.
constexpr int TREE_PASSES_PER_STEP = 1;
// A group's boxes are searched side by side, read in order. A larger group than this on a layer
// that meets itself (a crowd of hundreds, each of whose moving leaves searches it) gets a tree as
// well, until it shrinks below the lower count. One whose layer does not meet itself is searched
// only by the few moving leaves of the other groups (shots), for which reading its boxes in order
// costs less than keeping a tree up to date while its crowd walks.
constexpr std::size_t TREE_ABOVE = 48;
constexpr std::size_t TREE_BELOW = 24;

int GroupOf(int layer, bool trigger) {
    const int row = LayerMask::Of(layer) != 0 ? layer : OUTSIDE_LAYERS;
    return row * 2 + (trigger ? 1 : 0);
}
int GroupLayer(int group) { return group / 2; }  // OUTSIDE_LAYERS meets every layer
bool GroupIsTrigger(int group) { return group % 2 == 1; }
// Two groups pair when either holds triggers and their layers meet (two groups of solids never).
bool GroupsPair(const LayerMatrix& layers, int a, int b) {
    return (GroupIsTrigger(a) || GroupIsTrigger(b)) && layers.Meets(GroupLayer(a), GroupLayer(b));
}

// Bullet's test of two boxes (btDbvt's Intersect), its six comparisons counted together rather
// than one branch each: a scan over a group's boxes meets few of them, and a branch per
// comparison is a guess the processor often gets wrong.
bool BoxesMeet(const Vec3& aMin, const Vec3& aMax, const Vec3& bMin, const Vec3& bMax) {
    const int holding = (aMin.x <= bMax.x) + (aMax.x >= bMin.x) + (aMin.y <= bMax.y) + (aMax.y >= bMin.y) +
                        (aMin.z <= bMax.z) + (aMax.z >= bMin.z);
    return holding == 6;
}
bool BoxesMeet(const btDbvtVolume& a, const btDbvtVolume& b) {
    const btVector3 &aMin = a.Mins(), &aMax = a.Maxs(), &bMin = b.Mins(), &bMax = b.Maxs();
    const int holding = (aMin.x() <= bMax.x()) + (aMax.x() >= bMin.x()) + (aMin.y() <= bMax.y()) +
                        (aMax.y() >= bMin.y()) + (aMin.z() <= bMax.z()) + (aMax.z() >= bMin.z());
    return holding == 6;
}

// Calls `found` with each leaf of `tree` whose box meets `volume`.
template <class Found>
void QueryTree(const btDbvt& tree, const btDbvtVolume& volume, std::vector<const btDbvtNode*>& stack, Found&& found) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back(tree.m_root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (!Intersect(node->volume, volume)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            found(node);
        }
    }
}

float Extent(float value) { return std::isfinite(value) && value > MIN_EXTENT ? value : MIN_EXTENT; }

btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

// World-space dimensions of a collider's shape: sphere (radius), box (half extents), capsule
// (radius, full height).
Vec3 WorldDimensions(const Collider& collider) {
    const Vec3 scale = glm::abs(collider.Object().LossyScale());
    switch (collider.Shape()) {
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            return Vec3(Extent(sphere.Radius() * std::max({scale.x, scale.y, scale.z})), 0.0f, 0.0f);
        }
        case ColliderShape::Box: {
            const Vec3 half = static_cast<const BoxCollider&>(collider).Size() * 0.5f * scale;
            return Vec3(Extent(half.x), Extent(half.y), Extent(half.z));
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const float radius = Extent(capsule.Radius() * std::max(scale.x, scale.z));
            return Vec3(radius, std::max(Extent(capsule.Height() * scale.y), 2.0f * radius), 0.0f);
        }
    }
    return Vec3(MIN_EXTENT);
}

std::unique_ptr<btConvexInternalShape> BuildShape(ColliderShape shape, const Vec3& d) {
    switch (shape) {
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(d.x);
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(ToBullet(d));
            box->setMargin(std::min(BOX_MARGIN, 0.5f * std::min({d.x, d.y, d.z})));
            return box;
        }
        case ColliderShape::Capsule:
            // Bullet's height is the distance between the cap centres.
            return std::make_unique<btCapsuleShape>(d.x, std::max(d.y - 2.0f * d.x, 0.0f));
    }
    return std::make_unique<btSphereShape>(MIN_EXTENT);
}

bool HasKinematicBody(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (const auto* body = o->GetComponent<KinematicBody>(); body && body->IsActiveAndEnabled()) return true;
    return false;
}

Collider& ColliderOf(const btCollisionObject& object) { return *static_cast<Collider*>(object.getUserPointer()); }

// Narrow phase answer: any contact point at or below zero distance means the shapes overlap.
struct OverlapResult : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (point.getDistance() <= 0.0f) touching = true;
        return 0.0f;
    }
};

// Broadphase candidates of a query, already filtered by layer and trigger flag.
struct CandidateCollector : btBroadphaseAabbCallback {
    std::vector<btCollisionObject*>& out;
    uint32_t mask;
    bool includeTriggers;
    CandidateCollector(std::vector<btCollisionObject*>& o, uint32_t m, bool t) : out(o), mask(m), includeTriggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override {
        if (!includeTriggers && (proxy->m_collisionFilterGroup & TRIGGER_GROUP)) return true;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        // Every layer wanted: spare reading each object's layer.
        if (mask == ALL_LAYERS || LayerMask::Contains(mask, ColliderOf(*object).Layer())) out.push_back(object);
        return true;
    }
};

// All a shape test reads of one object, by value: the shape's kind, size and margin (every
// collider's shape is one of BuildShape's) and where it stands.
struct ShapePlace {
    int kind = 0;
    btVector3 dimensions;
    btScalar margin = 0.0f;
    btTransform transform;

    explicit ShapePlace(const btCollisionObject& object) : transform(object.getWorldTransform()) {
        const auto& shape = static_cast<const btConvexInternalShape&>(*object.getCollisionShape());
        kind = shape.getShapeType();
        dimensions = shape.getImplicitShapeDimensions();
        margin = shape.getMargin();
    }
    bool operator==(const ShapePlace& o) const {
        return kind == o.kind && dimensions == o.dimensions && margin == o.margin && transform == o.transform;
    }
};

// Bullet's narrow-phase answer for a pair as it stood when asked. Bullet's test is a function of
// the two shapes and transforms only (a fresh algorithm each call), so while neither moved nor
// changed, the answer stands: a trigger box on the ground asks once, not every step.
struct NarrowAnswer {
    const btCollisionObject* a = nullptr;
    const btCollisionObject* b = nullptr;
    ShapePlace placeA, placeB;
    bool touching = false;
    uint64_t step = 0;  // the last step that asked
};

}  // namespace

// Two leaves of the pair trees whose padded boxes meet, the collider of the lower group first
// (of one group, the one made first): the pair a step tests.
struct LeafPair {
    Collider* a;
    Collider* b;
};

// The padded box of one collider of a group: a leaf.
struct LeafBox {
    btDbvtVolume box;
    Collider* collider;
};

// The leaves of one group, side by side, and over them a tree while the group is large.
struct PairGroup {
    std::vector<LeafBox> leaves;
    btDbvt tree;
    bool treed = false;
};

// The pair groups: padded boxes of the colliders of one group each, and the pairs of leaves whose
// boxes meet. A leaf's box changes only when its collider leaves the padding, comes or goes, so
// the pairs are kept from step to step and only those of such leaves are looked for again: the
// same pairs a search of every box would find every step, each once.
struct Physics::PairTrees {
    std::array<PairGroup, GROUP_COUNT> groups;
    std::vector<int> live;  // the groups with colliders, in ascending order
    std::array<bool, GROUP_COUNT> changed{};  // a leaf came, went or moved since the last step
    std::vector<LeafPair> pairs;
    // Leaves that came or moved since the last step: their pairs are looked for again.
    std::vector<Collider*> moved;
    // Colliders whose leaves went since the last step, compared by address only (they may be
    // freed, and another collider may stand at the same address by now): their pairs go.
    std::vector<const Collider*> gone;
    // The layer matrix changed: every leaf's pairs are looked for again.
    bool everyLeafMoved = false;
    std::vector<const btDbvtNode*> stack;  // scratch of the tree queries
    // Narrow-phase answers of the pairs the last steps asked Bullet about; a pair not asked in a
    // step is dropped after it, so the list holds only pairs near each other now.
    std::vector<NarrowAnswer> answers;
};

// What a step reads of each collider, side by side in the order of its walk: whether it moved
// (its object's stamp) and, while its boxes still hold it, all the rest but its object's
// transform and its Bullet object's. A moving crowd's walk so reads no collider, no proxy of
// Bullet's and no leaf, each a line of its own elsewhere.
struct Physics::Placement {
    static constexpr std::size_t NO_LEAF = static_cast<std::size_t>(-1);

    Collider* collider = nullptr;
    const ColliderBody* body = nullptr;
    const SceneObject* object = nullptr;
    const btCollisionShape* shape = nullptr;  // its Bullet object's shape
    uint64_t stamp = 0;  // the object's transform stamp when the collider was last placed
    int group = -1;      // its pair group (layer and kind)
    bool trigger = false;       // how it was filed
    bool upright = false;       // it stays upright whatever its object's rotation
    bool shapeChanged = false;  // a field of its shape changed since it was placed
    bool moving = false;        // Bullet's leaf is in the broadphase's set of moving objects
    std::size_t leaf = NO_LEAF;  // its place in its group's leaves
    Vec3 scale{0.0f};            // the object's lossy scale its shape was built for
    Vec3 center{0.0f};           // the collider's centre in its object's space
    // Bullet's box of the collider where it was last placed: the one Bullet's broadphase would
    // hold had it been told of every move (see UpdateBounds).
    btVector3 aabbMin{0.0f, 0.0f, 0.0f};
    btVector3 aabbMax{0.0f, 0.0f, 0.0f};
    btDbvtVolume bulletLeaf;  // Bullet's broadphase leaf, as Bullet holds it
    btDbvtVolume pairLeaf;    // its padded leaf in its pair group
};

bool Physics::TriggerPair::operator<(const TriggerPair& b) const {
    return triggerOrder != b.triggerOrder ? triggerOrder < b.triggerOrder : otherOrder < b.otherOrder;
}

bool Physics::TriggerPair::operator==(const TriggerPair& b) const {
    return triggerOrder == b.triggerOrder && otherOrder == b.otherOrder;
}

Physics::Physics(Scene& owner)
    : scene(owner),
      trees(std::make_unique<PairTrees>()),
      configuration(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      world(std::make_unique<btCollisionWorld>(dispatcher.get(), broadphase.get(), configuration.get())),
      queryShape(std::make_unique<btSphereShape>(1.0f)),
      queryObject(std::make_unique<btCollisionObject>()) {
    // We move each object's bounds ourselves when it moved.
    world->setForceUpdateAllAabbs(false);
    static_cast<btDbvtBroadphase*>(broadphase.get())->m_deferedcollide = true;
    WarmPools();
    queryObject->setCollisionShape(queryShape.get());
}

void Physics::WarmPools() {
    // Pair lists of every length for a level's pairs up front, in the scene's pool, so that a
    // steady frame whose pairs come and go never grows it.
    for (std::size_t n = 1; n <= 32; n *= 2) {
        PoolAllocator<Collider*>(scene.Pool()).Reserve(WARM_PAIR_LISTS / n, n);
        PoolAllocator<ColliderBody::Touch>(scene.Pool()).Reserve(WARM_PAIR_LISTS / n, n);
    }
}

Physics::~Physics() {
    // Colliders normally leave with their objects first; never leave one pointing at a dead world.
    for (const Placement& p : colliders) {
        ColliderBody& body = *p.collider->body;
        world->removeCollisionObject(&body.object);
        body.world = nullptr;
        body.node = nullptr;  // the groups and their pairs go with the world
        body.pairSearch = ColliderBody::PairSearch::Kept;
        body.solidSlot = ColliderBody::NOT_SOLID;
        body.toucherSlot = ColliderBody::NOT_TOUCHING;
    }
}

std::size_t Physics::ColliderCount() const { return colliders.size(); }

Physics::Placement& Physics::PlacementOf(const Collider& collider) { return colliders[collider.body->slot]; }

void Physics::ShapeChanged(const Collider& collider) { PlacementOf(collider).shapeChanged = true; }

void Physics::Prefetch(const Placement& placed) {
    // The object's stamp and world transform, the Bullet object's transform and its shape.
    const char* object = reinterpret_cast<const char*>(placed.object);
    __builtin_prefetch(object);
    __builtin_prefetch(object + 64);
    __builtin_prefetch(object + 128);
    const char* bullet = reinterpret_cast<const char*>(&placed.body->object);
    __builtin_prefetch(bullet);
    __builtin_prefetch(bullet + 64);
    __builtin_prefetch(placed.shape);
}

void Physics::NoteShape(Placement& placed) {
    placed.scale = placed.object->LossyScale();
    placed.center = placed.collider->Center();
    placed.upright = placed.collider->KeepsUpright();
}

void Physics::Add(Collider& collider) {
    if (collider.body && collider.body->world) return;
    if (!collider.body) collider.body = std::make_unique<ColliderBody>(scene.Pool());
    ColliderBody& body = *collider.body;
    body.world = this;
    body.slot = colliders.size();
    ++body.generation;
    body.object.setUserPointer(&collider);
    body.kinematic = HasKinematicBody(collider.Object());
    body.touching.clear();
    body.touchedBy.clear();
    body.toucherSlot = ColliderBody::NOT_TOUCHING;
    Placement& placed = colliders.emplace_back();
    placed.collider = &collider;
    placed.body = &body;
    placed.object = &collider.Object();
    placed.trigger = collider.IsTrigger();
    // Room for a few pairs now, so that a pair beginning in a steady frame allocates nothing.
    if (body.touchedBy.capacity() == 0) body.touchedBy.reserve(4);
    if (placed.trigger && body.touching.capacity() == 0) body.touching.reserve(4);

    NoteShape(placed);
    const Vec3 dimensions = WorldDimensions(collider);
    if (!body.shape || dimensions != body.dimensions) {
        body.shape = BuildShape(collider.Shape(), dimensions);
        body.dimensions = dimensions;
        body.object.setCollisionShape(body.shape.get());
    }
    placed.shape = body.shape.get();
    body.object.setWorldTransform(BodyTransform(placed));
    placed.stamp = placed.object->TransformStamp();
    File(collider);
}

void Physics::Remove(Collider& collider) {
    if (!collider.body || collider.body->world != this) return;
    ColliderBody& body = *collider.body;
    Unfile(collider);
    // Swap-remove keeps leaving cheap among many colliders.
    colliders[body.slot] = colliders.back();
    colliders[body.slot].collider->body->slot = body.slot;
    colliders.pop_back();
    body.world = nullptr;
    if (body.toucherSlot != ColliderBody::NOT_TOUCHING) {
        touchers[body.toucherSlot] = touchers.back();
        touchers[body.toucherSlot]->body->toucherSlot = body.toucherSlot;
        touchers.pop_back();
        body.toucherSlot = ColliderBody::NOT_TOUCHING;
    }
    // Its pairs go without exit callbacks.
    for (const ColliderBody::Touch& t : body.touching) DropTouchedBy(*t.other, collider);
    body.touching.clear();
    for (Collider* trigger : body.touchedBy)
        std::erase_if(trigger->body->touching, [&](const ColliderBody::Touch& t) { return t.other == &collider; });
    body.touchedBy.clear();
}

void Physics::File(Collider& collider) {
    ColliderBody& body = *collider.body;
    Placement& placed = PlacementOf(collider);
    int flags = 0;
    if (placed.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (placed.upright) flags |= btCollisionObject::CF_CHARACTER_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT;
    else if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    body.object.setCollisionFlags(flags);
    const int group = placed.trigger ? TRIGGER_GROUP : SOLID_GROUP;
    const int mask = placed.trigger ? (TRIGGER_GROUP | SOLID_GROUP) : TRIGGER_GROUP;
    world->addCollisionObject(&body.object, group, mask);
    const btBroadphaseProxy& proxy = *body.object.getBroadphaseHandle();
    placed.aabbMin = proxy.m_aabbMin;
    placed.aabbMax = proxy.m_aabbMax;
    if (!placed.trigger) {
        body.solidSlot = solids.size();
        solids.push_back({Vec3(0.0f), Vec3(0.0f), &collider});
    }
    NoteBulletLeaf(placed);
    InsertLeaf(collider);
}

void Physics::Unfile(Collider& collider) {
    ColliderBody& body = *collider.body;
    RemoveLeaf(collider);
    world->removeCollisionObject(&body.object);
    if (body.solidSlot != ColliderBody::NOT_SOLID) {
        solids[body.solidSlot] = solids.back();
        solids[body.solidSlot].collider->body->solidSlot = body.solidSlot;
        solids.pop_back();
        body.solidSlot = ColliderBody::NOT_SOLID;
    }
}

void Physics::NoteBulletLeaf(Placement& placed) {
    // Bullet changes a proxy's leaf and its set only when told of a new box (setAabb) and in its
    // own pair search, which this world never runs: after such a call the copy holds till the next.
    const ColliderBody& body = *placed.body;
    const auto& proxy = *static_cast<const btDbvtProxy*>(body.object.getBroadphaseHandle());
    placed.moving = proxy.stage != btDbvtBroadphase::STAGECOUNT;  // not in the set of fixed objects
    placed.bulletLeaf = proxy.leaf->volume;
    if (body.solidSlot == ColliderBody::NOT_SOLID) return;
    const btDbvtVolume& box = placed.bulletLeaf;
    SolidBox& solid = solids[body.solidSlot];
    solid.min = Vec3(box.Mins().x(), box.Mins().y(), box.Mins().z());
    solid.max = Vec3(box.Maxs().x(), box.Maxs().y(), box.Maxs().z());
}

bool Physics::SolidBoxesMeet(const Vec3& min, const Vec3& max, const Collider& self) const {
    // The comparisons of Bullet's box test (btDbvt's Intersect), on the same numbers.
    for (const SolidBox& s : solids)
        if (BoxesMeet(s.min, s.max, min, max) && s.collider != &self) return true;
    return false;
}

void Physics::InsertLeaf(Collider& collider) {
    ColliderBody& body = *collider.body;
    Placement& placed = PlacementOf(collider);
    placed.group = GroupOf(collider.Layer(), placed.trigger);
    const btVector3 pad(LEAF_MARGIN, LEAF_MARGIN, LEAF_MARGIN);
    PairGroup& group = trees->groups[static_cast<std::size_t>(placed.group)];
    if (group.leaves.empty()) {
        std::vector<int>& live = trees->live;
        live.insert(std::lower_bound(live.begin(), live.end(), placed.group), placed.group);
    }
    placed.leaf = group.leaves.size();
    placed.pairLeaf = btDbvtVolume::FromMM(placed.aabbMin - pad, placed.aabbMax + pad);
    group.leaves.push_back({placed.pairLeaf, &collider});
    if (group.treed) body.node = group.tree.insert(group.leaves.back().box, &collider);
    LeafMoved(collider);
}

void Physics::RemoveLeaf(Collider& collider) {
    ColliderBody& body = *collider.body;
    Placement& placed = PlacementOf(collider);
    if (placed.leaf == Placement::NO_LEAF) return;
    PairGroup& group = trees->groups[static_cast<std::size_t>(placed.group)];
    if (group.treed) group.tree.remove(body.node);
    body.node = nullptr;
    group.leaves[placed.leaf] = group.leaves.back();
    PlacementOf(*group.leaves[placed.leaf].collider).leaf = placed.leaf;
    group.leaves.pop_back();
    placed.leaf = Placement::NO_LEAF;
    if (group.leaves.empty()) std::erase(trees->live, placed.group);
    trees->changed[static_cast<std::size_t>(placed.group)] = true;
    if (body.pairSearch != ColliderBody::PairSearch::Kept) {
        std::vector<Collider*>& moved = trees->moved;
        const auto it = std::find(moved.begin(), moved.end(), &collider);
        if (it != moved.end()) {
            *it = moved.back();
            moved.pop_back();
        }
        body.pairSearch = ColliderBody::PairSearch::Kept;
    }
    trees->gone.push_back(&collider);
}

void Physics::LeafMoved(Collider& collider) {
    ColliderBody& body = *collider.body;
    trees->changed[static_cast<std::size_t>(PlacementOf(collider).group)] = true;
    if (body.pairSearch != ColliderBody::PairSearch::Kept) return;
    body.pairSearch = ColliderBody::PairSearch::Due;
    trees->moved.push_back(&collider);
}

void Physics::FollowLeaf(Placement& placed) {
    Collider& collider = *placed.collider;
    if (placed.leaf == Placement::NO_LEAF || placed.group != GroupOf(placed.object->Layer(), placed.trigger)) {
        RemoveLeaf(collider);
        InsertLeaf(collider);
        return;
    }
    // A box still inside its padded leaf leaves it be; one that left it gets a new padded leaf.
    btDbvtVolume box = btDbvtVolume::FromMM(placed.aabbMin, placed.aabbMax);
    if (placed.pairLeaf.Contain(box)) return;
    box.Expand(btVector3(LEAF_MARGIN, LEAF_MARGIN, LEAF_MARGIN));
    placed.pairLeaf = box;
    PairGroup& group = trees->groups[static_cast<std::size_t>(placed.group)];
    group.leaves[placed.leaf].box = box;
    if (group.treed) group.tree.update(collider.body->node, box);
    LeafMoved(collider);
}

void Physics::UpdateBounds(Collider& collider) { UpdateBounds(PlacementOf(collider)); }

void Physics::UpdateBounds(Placement& placed) {
    // The box Bullet's updateSingleAabb makes: the shape's box where it stands, padded by the
    // contact threshold. Bullet's broadphase moves its leaf only once the box leaves it; while the
    // box stays inside a moving object's leaf, telling Bullet would change nothing queries see
    // (only its copy of the box and its list of moved objects, which pair searches we never run
    // read), so the broadphase is told only when the leaf has to move.
    // Both the leaf and its set are read from the copies NoteBulletLeaf keeps.
    btCollisionObject& object = placed.collider->body->object;
    btVector3 min, max;
    placed.shape->getAabb(object.getWorldTransform(), min, max);
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    min -= threshold;
    max += threshold;
    if (placed.moving && placed.bulletLeaf.Contain(btDbvtVolume::FromMM(min, max))) {
        placed.aabbMin = min;
        placed.aabbMax = max;
    } else if (object.isStaticObject() || (max - min).length2() < MAX_BOX_LENGTH2) {
        // Bullet's leaf gets the box padded as a pair group's leaf is, so that a walking enemy
        // moves it every few steps rather than every step. What queries find stays the same:
        // each tests the shapes of the candidates its boxes give.
        placed.aabbMin = min;
        placed.aabbMax = max;
        const btVector3 pad(LEAF_MARGIN, LEAF_MARGIN, LEAF_MARGIN);
        broadphase->setAabb(object.getBroadphaseHandle(), min - pad, max + pad, dispatcher.get());
        NoteBulletLeaf(placed);
    } else {
        // A box too large for a moving object: Bullet's own update, which sets it aside.
        auto& proxy = *static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
        proxy.m_aabbMin = placed.aabbMin;
        proxy.m_aabbMax = placed.aabbMax;
        world->updateSingleAabb(&object);
        placed.aabbMin = proxy.m_aabbMin;
        placed.aabbMax = proxy.m_aabbMax;
        NoteBulletLeaf(placed);
    }
    FollowLeaf(placed);
}

btTransform Physics::BodyTransform(const Placement& placed) {
    const SceneObject& object = *placed.object;
    const Vec3 centre = object.TransformPoint(placed.center);
    if (placed.upright) return btTransform(btQuaternion::getIdentity(), ToBullet(centre));
    const Quat r = object.Rotation();
    return btTransform(btQuaternion(r.x, r.y, r.z, r.w), ToBullet(centre));
}

void Physics::Sync(Collider& collider) { Sync(PlacementOf(collider)); }

void Physics::Sync(Placement& placed) {
    // A new layer puts the collider in another group's tree.
    if (placed.group != GroupOf(placed.object->Layer(), placed.trigger)) FollowLeaf(placed);
    // Neither moved nor reshaped since it was placed: nothing to do.
    const uint64_t stamp = placed.object->TransformStamp();
    if (!placed.shapeChanged && stamp == placed.stamp) return;
    placed.stamp = stamp;
    Collider& collider = *placed.collider;
    ColliderBody& body = *collider.body;
    // The shape is a function of the collider's fields and its object's scale alone: with
    // neither changed, it stands.
    if (placed.shapeChanged || placed.object->LossyScale() != placed.scale) {
        placed.shapeChanged = false;
        NoteShape(placed);
        const Vec3 dimensions = WorldDimensions(collider);
        const bool trigger = collider.IsTrigger();
        if (dimensions != body.dimensions || trigger != placed.trigger) {
            // A new shape or a new group: refile the object so Bullet drops its cached pairs.
            Unfile(collider);
            if (dimensions != body.dimensions) {
                body.shape = BuildShape(collider.Shape(), dimensions);
                body.dimensions = dimensions;
                body.object.setCollisionShape(body.shape.get());
                placed.shape = body.shape.get();
            }
            placed.trigger = trigger;
            body.object.setWorldTransform(BodyTransform(placed));
            File(collider);
            return;
        }
    }
    const btTransform transform = BodyTransform(placed);
    btTransform& placedAt = body.object.getWorldTransform();
    if (transform == placedAt) return;
    // Not setWorldTransform, which also counts a revision nothing of ours reads, a line away.
    placedAt = transform;
    UpdateBounds(placed);
}

void Physics::SetLayerMatrix(const LayerMatrix& matrix) {
    if (matrix == layers) return;
    layers = matrix;
    trees->everyLeafMoved = true;
}

void Physics::RefreshKinematic(const SceneObject& root) {
    // The tree's colliders that are in the world, taken in the order of the world's list.
    std::vector<Collider*> tree = root.GetComponentsInChildren<Collider>();
    std::erase_if(tree, [this](const Collider* c) { return !c->body || c->body->world != this; });
    std::sort(tree.begin(), tree.end(), [](const Collider* a, const Collider* b) { return a->body->slot < b->body->slot; });
    for (Collider* c : tree) {
        const SceneObject& object = c->Object();
        const bool kinematic = HasKinematicBody(object);
        if (kinematic == c->body->kinematic) continue;
        Unfile(*c);
        c->body->kinematic = kinematic;
        File(*c);
    }
}

void Physics::Step(float) {
    if (stepping) return;
    stepping = true;
    // Each collider's object and Bullet object are a few lines each, far apart: asking for those
    // of a collider some places ahead lets their reads overlap those of the ones in between.
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        if (i + PREFETCH_AHEAD < colliders.size()) Prefetch(colliders[i + PREFETCH_AHEAD]);
        Sync(colliders[i]);
    }

    ++stepCount;
    triggerPairCount = 0;
    candidatePairCount = 0;
    begun.clear();
    ended.clear();
    FindTriggerPairs();
    // An answer not asked for this step is of a pair apart now, or of a collider gone.
    std::erase_if(trees->answers, [this](const NarrowAnswer& n) { return n.step != stepCount; });
    CollectEnded();
    // Callbacks go in the order of the pairs' creation orders, exits first.
    std::sort(ended.begin(), ended.end());
    std::sort(begun.begin(), begun.end());
    DeliverTriggerCalls();
    stepping = false;
}

void Physics::DropTouchedBy(Collider& other, const Collider& trigger) {
    auto& list = other.body->touchedBy;
    const auto it = std::find(list.begin(), list.end(), &trigger);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void Physics::NotePair(Collider& trigger, Collider& other) {
    ++triggerPairCount;
    auto& touching = trigger.body->touching;
    for (ColliderBody::Touch& t : touching)
        if (t.other == &other) {
            t.step = stepCount;
            return;
        }
    if (trigger.body->toucherSlot == ColliderBody::NOT_TOUCHING) {
        trigger.body->toucherSlot = touchers.size();
        touchers.push_back(&trigger);
    }
    touching.push_back({&other, stepCount});
    other.body->touchedBy.push_back(&trigger);
    begun.push_back({&trigger, &other, trigger.CreationOrder(), other.CreationOrder()});
}

void Physics::CollectEnded() {
    for (std::size_t k = 0; k < touchers.size();) {
        Collider* c = touchers[k];
        auto& touching = c->body->touching;
        for (std::size_t i = 0; i < touching.size();) {
            if (touching[i].step == stepCount) {
                ++i;
                continue;
            }
            Collider& other = *touching[i].other;
            ended.push_back({c, &other, c->CreationOrder(), other.CreationOrder()});
            DropTouchedBy(other, *c);
            touching[i] = touching.back();
            touching.pop_back();
        }
        if (!touching.empty()) {
            ++k;
            continue;
        }
        // No pairs left: off the list until its next pair begins.
        touchers[k] = touchers.back();
        touchers[k]->body->toucherSlot = k;
        touchers.pop_back();
        c->body->toucherSlot = ColliderBody::NOT_TOUCHING;
    }
}

void Physics::FindTriggerPairs() {
    RefreshPairs();
    for (const LeafPair& pair : trees->pairs) TestPair(*pair.a, *pair.b);
}

void Physics::RefreshPairs() {
    PairTrees& t = *trees;
    if (t.everyLeafMoved) {
        t.everyLeafMoved = false;
        t.pairs.clear();
        t.gone.clear();
        for (const Placement& p : colliders)
            if (p.leaf != Placement::NO_LEAF) LeafMoved(*p.collider);
    }
    // Groups take or drop their trees; those that changed get a rebalancing pass, keeping the
    // queries below short.
    for (const int group : t.live) {
        PairGroup& g = t.groups[static_cast<std::size_t>(group)];
        const std::size_t n = g.leaves.size();
        const bool wanted = (g.treed ? n >= TREE_BELOW : n > TREE_ABOVE) && layers.Meets(GroupLayer(group), GroupLayer(group));
        if (wanted != g.treed) {
            g.treed = wanted;
            g.tree.clear();
            for (const LeafBox& leaf : g.leaves) leaf.collider->body->node = wanted ? g.tree.insert(leaf.box, leaf.collider) : nullptr;
        } else if (g.treed && t.changed[static_cast<std::size_t>(group)]) {
            g.tree.optimizeIncremental(TREE_PASSES_PER_STEP);
        }
    }
    t.changed.fill(false);
    if (t.moved.empty() && t.gone.empty()) return;

    // 1. The pairs of leaves that went or moved go (a pair's colliders are alive unless gone).
    std::sort(t.gone.begin(), t.gone.end());
    const auto went = [&t](const Collider* c) { return std::binary_search(t.gone.begin(), t.gone.end(), c); };
    std::erase_if(t.pairs, [&](const LeafPair& p) {
        return went(p.a) || went(p.b) || p.a->body->pairSearch != ColliderBody::PairSearch::Kept ||
               p.b->body->pairSearch != ColliderBody::PairSearch::Kept;
    });
    t.gone.clear();
    // 2. Each moved leaf's pairs are looked for in every group its own pairs with. A pair of two
    //    moved leaves is found by the query of the first one; the second one's leaves it out.
    for (Collider* c : t.moved) {
        ColliderBody& body = *c->body;
        body.pairSearch = ColliderBody::PairSearch::Done;
        const Placement& placed = PlacementOf(*c);
        const btDbvtVolume volume = placed.pairLeaf;
        for (const int group : t.live) {
            if (!GroupsPair(layers, placed.group, group)) continue;
            const auto found = [&](Collider* other) {
                if (other == c || other->body->pairSearch == ColliderBody::PairSearch::Done) return;
                const bool first = placed.group != group ? placed.group < group : c->CreationOrder() < other->CreationOrder();
                t.pairs.push_back(first ? LeafPair{c, other} : LeafPair{other, c});
            };
            const PairGroup& g = t.groups[static_cast<std::size_t>(group)];
            if (g.treed) {
                QueryTree(g.tree, volume, t.stack, [&](const btDbvtNode* node) { found(static_cast<Collider*>(node->data)); });
            } else {
                for (const LeafBox& leaf : g.leaves)
                    if (BoxesMeet(leaf.box, volume)) found(leaf.collider);
            }
        }
    }
    for (Collider* c : t.moved) c->body->pairSearch = ColliderBody::PairSearch::Kept;
    t.moved.clear();
}

void Physics::TestPair(Collider& a, Collider& b) {
    ++candidatePairCount;
    // The same boxes Bullet's own pair search would have kept; an object never triggers itself.
    const Placement& placedA = PlacementOf(a);
    const Placement& placedB = PlacementOf(b);
    if (!TestAabbAgainstAabb2(placedA.aabbMin, placedA.aabbMax, placedB.aabbMin, placedB.aabbMax)) return;
    if (placedA.object == placedB.object) return;
    if (!PairTouching(a.body->object, b.body->object)) return;
    if (placedA.trigger) NotePair(a, b);
    if (placedB.trigger) NotePair(b, a);
}

void Physics::DeliverTriggerCalls() {
    if (ended.empty() && begun.empty()) return;
    calls.clear();
    for (const TriggerPair& p : ended)
        calls.push_back({Ref<Collider>(p.trigger), Ref<Collider>(p.other), p.trigger->body->generation,
                         p.other->body->generation, false});
    for (const TriggerPair& p : begun)
        calls.push_back({Ref<Collider>(p.trigger), Ref<Collider>(p.other), p.trigger->body->generation,
                         p.other->body->generation, true});

    const auto stillFiled = [this](const Collider* c, uint32_t generation) {
        return c && c->body->world == this && c->body->generation == generation;
    };
    // A callback may step physics again (it never does today, `stepping` guards it), so work on
    // a moved-out list.
    std::vector<TriggerCall> due = std::move(calls);
    for (const TriggerCall& call : due) {
        Collider* trigger = call.trigger.Get();
        Collider* other = call.other.Get();
        if (!stillFiled(trigger, call.triggerGeneration) || !stillFiled(other, call.otherGeneration)) continue;
        const auto& components = trigger->Object().Components();
        for (std::size_t i = 0; i < components.size(); ++i) {
            Component* c = components[i].get();
            if (!c->enabledCalled || !c->IsActiveAndEnabled()) continue;
            if (call.enter) c->OnTriggerEnter(*other);
            else c->OnTriggerExit(*other);
        }
    }
    due.clear();
    calls = std::move(due);
}

bool Physics::PairTouching(btCollisionObject& a, btCollisionObject& b) {
    if (const ShapeOverlap exact = ExactOverlap(a, b); exact != ShapeOverlap::Unknown)
        return exact == ShapeOverlap::Touching;
    // Bullet's answer of an earlier step stands while the pair is as it was then.
    const ShapePlace placeA(a), placeB(b);
    std::vector<NarrowAnswer>& answers = trees->answers;
    auto known = std::find_if(answers.begin(), answers.end(),
                              [&](const NarrowAnswer& n) { return n.a == &a && n.b == &b; });
    if (known == answers.end()) {
        answers.push_back({&a, &b, placeA, placeB, false, 0});
        known = answers.end() - 1;
    } else if (known->placeA == placeA && known->placeB == placeB) {
        known->step = stepCount;
        return known->touching;
    }
    OverlapResult result;
    world->contactPairTest(&a, &b, result);
    *known = {&a, &b, placeA, placeB, result.touching, stepCount};
    return result.touching;
}

bool Physics::Touching(btCollisionObject& a, btCollisionObject& b) const {
    // Spheres, capsules and boxes with spheres have exact answers; the rest asks Bullet.
    if (const ShapeOverlap exact = ExactOverlap(a, b); exact != ShapeOverlap::Unknown)
        return exact == ShapeOverlap::Touching;
    OverlapResult result;
    world->contactPairTest(&a, &b, result);
    return result.touching;
}

bool Physics::GatherSphereCandidates(const Vec3& centre, float radius, uint32_t mask, TriggerQuery triggers) const {
    candidates.clear();
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z) || !std::isfinite(radius) ||
        radius < 0.0f || mask == 0)
        return false;
    const float r = std::max(radius, MIN_EXTENT);
    queryShape->setUnscaledRadius(r);
    queryObject->setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    CandidateCollector collector(candidates, mask, triggers == TriggerQuery::Include);
    broadphase->aabbTest(ToBullet(centre - Vec3(r)), ToBullet(centre + Vec3(r)), collector);
    return true;
}

bool Physics::CheckSphere(const Vec3& centre, float radius, uint32_t mask, TriggerQuery triggers) const {
    if (!GatherSphereCandidates(centre, radius, mask, triggers)) return false;
    for (btCollisionObject* object : candidates)
        if (Touching(*queryObject, *object)) return true;
    return false;
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& centre, float radius, uint32_t mask,
                                              TriggerQuery triggers) const {
    std::vector<Collider*> out;
    OverlapSphere(centre, radius, out, mask, triggers);
    return out;
}

void Physics::OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out, uint32_t mask,
                            TriggerQuery triggers) const {
    out.clear();
    if (!GatherSphereCandidates(centre, radius, mask, triggers)) return;
    for (btCollisionObject* object : candidates)
        if (Touching(*queryObject, *object)) out.push_back(&ColliderOf(*object));
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->CreationOrder() < b->CreationOrder(); });
}

}  // namespace Platform
