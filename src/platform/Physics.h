#pragma once
// Collision world of a scene, on Bullet's collision world (no rigid-body dynamics).
//
// Colliders enter the world when they are enabled on an active object and leave it at once when
// disabled, deactivated or destroyed, without exit callbacks. Each physics step moves them to
// their objects' world transforms, finds the overlapping (trigger, other collider) pairs and
// calls OnTriggerExit for the pairs that ended and then OnTriggerEnter for the pairs that began,
// on the components of the trigger's object, ordered by the creation order of the trigger and
// then of the other collider. Triggers see triggers too (both get the call), and an object never
// triggers itself. A trigger pairs only with colliders on layers its layer meets (the layer
// matrix, authored in PhysicsSettings). Queries see the colliders where the last step (or their
// entry) put them.
//
// Pairs are found in groups of our own, one per layer and kind (trigger or solid), so that a step
// looks only at groups that can pair: a crowd on a layer that does not meet itself costs nothing
// against itself however dense it stands. Each collider has a padded box in its group; the pairs
// of boxes that meet are kept from step to step and looked for again only for the boxes that
// moved out of their padding, came or went (a large group on a layer that meets itself keeps a
// tree over its boxes for that; the others are read in order, as a walking crowd's tree would
// cost more to keep than the few moving shots that search it save).
// Bullet's world keeps every collider too, for the queries and the character controllers' sweeps;
// a copy of Bullet's own box of each solid lets a character's query near no solid skip Bullet.
//
// A step walks the colliders through one list that holds, side by side, what it reads of each
// (its object's stamp when placed, its group, its boxes and copies of its leaves), so a collider
// at rest costs a read of that entry and of its object, and one that stays inside its leaves
// costs no read of Bullet's proxy or of the pair groups. A shape's fields change through the
// collider's setters, which tell the world. Ended pairs are looked for only in the triggers that
// have pairs.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/LayerMask.h"
#include "platform/Math.h"
#include "platform/PoolAllocator.h"
#include "platform/Ref.h"

class btCollisionWorld;
class btCollisionConfiguration;
class btCollisionDispatcher;
class btBroadphaseInterface;
class btCollisionObject;
class btSphereShape;
class btTransform;

namespace Platform {

class Scene;
class SceneObject;
class Collider;
struct ColliderBody;

/// Whether a query lists triggers.
enum class TriggerQuery { Include, Ignore };

class Physics {
public:
    explicit Physics(Scene& scene);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    /// One physics step of `dt` seconds: colliders follow their objects, trigger pairs are updated
    /// and their exit and enter callbacks run.
    void Step(float dt);

    /// Colliders of active objects on a layer of `mask` that overlap the sphere (`centre` in world
    /// metres, `radius` in metres), in creation order; triggers count unless told otherwise.
    std::vector<Collider*> OverlapSphere(const Vec3& centre, float radius, uint32_t mask = ALL_LAYERS,
                                         TriggerQuery triggers = TriggerQuery::Include) const;
    /// The same into `out` (cleared first), sparing an allocation for queries made every frame.
    void OverlapSphere(const Vec3& centre, float radius, std::vector<Collider*>& out, uint32_t mask = ALL_LAYERS,
                       TriggerQuery triggers = TriggerQuery::Include) const;

    /// True when any collider OverlapSphere would list overlaps the sphere; allocates nothing,
    /// for the checks made every frame (`centre` in world metres, `radius` in metres).
    bool CheckSphere(const Vec3& centre, float radius, uint32_t mask = ALL_LAYERS,
                     TriggerQuery triggers = TriggerQuery::Include) const;

    /// Which layers meet. A new matrix ends the pairs it rules out at the next step (with their
    /// exit callbacks) and lets the pairs it allows begin there.
    void SetLayerMatrix(const LayerMatrix& matrix);
    const LayerMatrix& Layers() const { return layers; }

    /// Number of colliders in the world.
    std::size_t ColliderCount() const;
    /// Trigger pairs that touched in the last step: each trigger with each collider inside it.
    std::size_t TriggerPairCount() const { return triggerPairCount; }
    /// Pairs of colliders whose padded boxes met in the last step's search, before their exact
    /// boxes and shapes were tested (a pair of triggers once).
    std::size_t BroadphasePairCount() const { return candidatePairCount; }
    /// Bullet's world underneath, for tools and benchmarks: read it, never add to it.
    btCollisionWorld& BulletWorld() const { return *world; }

private:
    friend class Collider;
    friend class KinematicBody;
    friend class CharacterController;

    struct TriggerPair {
        Collider* trigger;
        Collider* other;
        uint64_t triggerOrder;
        uint64_t otherOrder;
        bool operator<(const TriggerPair& b) const;
        bool operator==(const TriggerPair& b) const;
    };

    struct SolidBox {
        Vec3 min, max;
        Collider* collider;
    };

    struct Placement;

    void WarmPools();
    void Add(Collider& collider);
    void Remove(Collider& collider);
    /// The collider's entry in the world's list (it must be in this world).
    Placement& PlacementOf(const Collider& collider);
    /// A field of the collider's shape changed: the next step rebuilds what it must.
    void ShapeChanged(const Collider& collider);
    /// Moves the collider's Bullet object to its object's transform and rebuilds its shape when
    /// its size, its trigger flag or its kinematic flag changed.
    void Sync(Collider& collider);
    void Sync(Placement& placed);
    /// Asks for the lines a step's Sync reads of the collider, before it gets there.
    static void Prefetch(const Placement& placed);
    /// What the collider's placing reads of it, taken again after a change of its shape.
    static void NoteShape(Placement& placed);
    static btTransform BodyTransform(const Placement& placed);
    void File(Collider& collider);
    void Unfile(Collider& collider);
    /// Bullet's box of the collider from its placed transform, and its leaf in the pair trees.
    void UpdateBounds(Collider& collider);
    void UpdateBounds(Placement& placed);
    /// Copies what the broadphase holds of the collider after a call that may have moved it.
    void NoteBulletLeaf(Placement& placed);
    void InsertLeaf(Collider& collider);
    void RemoveLeaf(Collider& collider);
    /// Keeps the leaf round the collider's box, moved to its group's tree if its layer changed.
    void FollowLeaf(Placement& placed);
    /// Tests one pair the trees met: exact boxes, two objects, touching shapes; notes it.
    void TestPair(Collider& a, Collider& b);
    void RefreshKinematic(const SceneObject& root);
    /// Tests every pair of leaves whose padded boxes meet, in groups that can pair.
    void FindTriggerPairs();
    /// Brings the kept pairs of leaves up to date with the leaves that came, went or moved.
    void RefreshPairs();
    /// Notes that the leaf's box changed: its pairs are looked for again at the next step.
    void LeafMoved(Collider& collider);
    void NotePair(Collider& trigger, Collider& other);
    /// Finds the pairs that no step stamped this time: they ended.
    void CollectEnded();
    /// Forgets that `trigger` touches `other`, in the other's back-references.
    static void DropTouchedBy(Collider& other, const Collider& trigger);
    void DeliverTriggerCalls();
    // Fills `candidates` with the colliders whose boxes meet the sphere and sets up the query
    // sphere; false (and none) for a sphere that is not finite, a negative radius or an empty mask.
    bool GatherSphereCandidates(const Vec3& centre, float radius, uint32_t mask, TriggerQuery triggers) const;
    /// True when the two Bullet objects overlap (narrow phase).
    bool Touching(btCollisionObject& a, btCollisionObject& b) const;
    /// Touching for a pair the trees met, keeping Bullet's answers while the pair stays as it was.
    bool PairTouching(btCollisionObject& a, btCollisionObject& b);
    /// False when Bullet's box of no solid collider but `self` meets the box from `min` to `max`
    /// (world metres): a Bullet query over that box would find none of them.
    bool SolidBoxesMeet(const Vec3& min, const Vec3& max, const Collider& self) const;

    struct PairTrees;

    Scene& scene;
    LayerMatrix layers;
    std::unique_ptr<PairTrees> trees;
    std::unique_ptr<btCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btCollisionWorld> world;
    std::unique_ptr<btSphereShape> queryShape;
    std::unique_ptr<btCollisionObject> queryObject;

    // The colliders in the world, in no particular order (see Placement).
    std::vector<Placement> colliders;
    // The triggers that had pairs at the end of the last step (and some whose pairs went since
    // without a step): only their lists can hold pairs that ended.
    std::vector<Collider*> touchers;
    // Bullet's box of each solid collider, as its broadphase holds it (copied after every call
    // that may move it), side by side: a character's query near no solid skips Bullet's search.
    std::vector<SolidBox> solids;
    // Pairs live in the colliders' bodies (see ColliderBody::touching); each step that sees a
    // pair stamps it with this count, and the pairs left unstamped have ended.
    uint64_t stepCount = 0;
    std::size_t triggerPairCount = 0;
    std::size_t candidatePairCount = 0;
    // Scratch of each step, kept to spare allocations: the pairs that ended and began, sorted
    // for their callbacks, and the calls made of them.
    std::vector<TriggerPair> ended;
    std::vector<TriggerPair> begun;
    // Callbacks may destroy, deactivate or add colliders: hold handles and the entry generation of
    // each collider, and skip a call whose collider has left the world since (or left and came back).
    struct TriggerCall {
        Ref<Collider> trigger;
        Ref<Collider> other;
        uint32_t triggerGeneration;
        uint32_t otherGeneration;
        bool enter;
    };
    std::vector<TriggerCall> calls;
    // Scratch of OverlapSphere, kept to spare an allocation per query.
    mutable std::vector<btCollisionObject*> candidates;
    bool stepping = false;
};

}  // namespace Platform
