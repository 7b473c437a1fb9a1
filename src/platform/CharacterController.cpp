#include "platform/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "platform/ColliderBody.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

namespace Platform {

namespace {

// Slides per phase of a move: enough for a corner between two walls and the floor.
constexpr int MAX_SLIDES = 4;
constexpr int MAX_PENETRATION_STEPS = 4;
// Motions shorter than this (metres) are done.
constexpr float MIN_MOTION = 1e-5f;
// Hits at grazing angles (cosine against the motion) are not obstacles.
constexpr float GRAZING = 1e-3f;
// Penetrations shallower than this (metres) are Bullet's margins, not overlaps.
constexpr float MIN_PENETRATION = 1e-4f;
// Metres the box a sweep is checked with is widened by, far more than the rounding of Bullet's
// ray-against-box test over a level's coordinates (a few micrometres).
constexpr float SWEEP_BOX_SLACK = 1e-3f;
// The search for a free spot: rings this far apart (metres), this many points on each, out to
// the last ring. A free spot further away than that is not "beside" the obstacle any more.
constexpr float FREE_SPOT_RING = 0.1f;
constexpr int FREE_SPOT_POINTS = 16;
constexpr int FREE_SPOT_RINGS = 40;

btVector3 ToBullet(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
Vec3 ToVec3(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Solid colliders of other objects on layers the controller's layer meets: triggers, the
// controller itself and its own object's colliders never block.
bool Blocks(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (object == self || (proxy->m_collisionFilterGroup & SOLID_GROUP) == 0)
        return false;
    const SceneObject& mine = static_cast<const Collider*>(self->getUserPointer())->Object();
    const SceneObject& theirs = static_cast<const Collider*>(object->getUserPointer())->Object();
    return &mine != &theirs && mine.GetScene().GetPhysics().Layers().Meets(mine.Layer(), theirs.Layer());
}

struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 direction;
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* s, const btVector3& dir)
        : ClosestConvexResultCallback(from, to), self(s), direction(dir) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return Blocks(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const btVector3 normal = normalInWorldSpace
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // Surfaces we move away from or along do not stop us.
        if (normal.dot(direction) > -GRAZING) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(result, normalInWorldSpace);
    }
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    bool staticOnly;  // moving bodies (enemies, other characters) are left out
    float depth = 0.0f;
    btVector3 push{0, 0, 0};
    PenetrationCallback(const btCollisionObject* s, bool onlyStatic) : self(s), staticOnly(onlyStatic) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!Blocks(proxy, self)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return !(staticOnly && object->isKinematicObject());
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const float d = -point.getDistance();
        if (d <= depth) return 0.0f;
        depth = d;
        // The normal lies on the second object and points at the first.
        push = wrap0->getCollisionObject() == self ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        return 0.0f;
    }
};

}  // namespace

struct CharacterController::Hit {
    float distance = 0.0f;
    Vec3 normal{0.0f};
    const btCollisionObject* object = nullptr;
};

namespace {
// The way out of a small obstacle as if it were round: from the middle of its footprint towards
// `centre`, level. False for a long obstacle, or when `centre` stands over its middle.
bool RoundNormal(const btCollisionObject& obstacle, const Vec3& centre, Vec3& normal) {
    btVector3 low, high;
    obstacle.getCollisionShape()->getAabb(obstacle.getWorldTransform(), low, high);
    const btVector3 extent = high - low;
    if (std::max(extent.x(), extent.z()) > CharacterController::ROUND_OBSTACLE_WIDTH) return false;
    const btVector3 middle = (low + high) * 0.5f;
    Vec3 away(centre.x - middle.x(), 0.0f, centre.z - middle.z());
    const float length = glm::length(away);
    if (length < MIN_MOTION) return false;
    normal = away / length;
    return true;
}
}  // namespace

void CharacterController::Move(const Vec3& motion) {
    if (!IsInWorld() || !Finite(motion)) return;
    Physics& physics = *body->world;
    physics.Sync(*this);  // a changed size or a moved object counts from here
    const Vec3 start = ToVec3(body->object.getWorldTransform().getOrigin());
    grounded = false;

    // 1. Get out of anything that moved into us since the last move.
    Vec3 centre = RecoverFromPenetration(start, false);
    // 2. Rise by the step offset (walking only) and by any upward motion.
    const Vec3 across(motion.x, 0.0f, motion.z);
    const float rise = std::max(motion.y, 0.0f);
    const float step = glm::length(across) > MIN_MOTION ? std::max(stepOffset, 0.0f) : 0.0f;
    const float before = centre.y;
    centre = Slide(centre, Math::UP * (step + rise), Phase::Up);
    const float climbed = centre.y - before;
    // 3. Walk, sliding along walls.
    centre = Slide(centre, across, Phase::Across);
    // 4. Come down by what the step added and by any downward motion; walkable ground stops us.
    const float descent = std::max(climbed - rise, 0.0f) + std::max(-motion.y, 0.0f);
    centre = Slide(centre, -Math::UP * descent, Phase::Down);
    // 5. A sweep that started touching may end a margin inside: never end a move in anything.
    centre = RecoverFromPenetration(centre, false);

    SceneObject& object = Object();
    object.SetPosition(object.Position() + (centre - start));
    PlaceBody(centre);
}

void CharacterController::Depenetrate() {
    if (!IsInWorld()) return;
    body->world->Sync(*this);
    const Vec3 start = ToVec3(body->object.getWorldTransform().getOrigin());
    const Vec3 centre = RecoverFromPenetration(start, true);
    if (centre == start) return;
    SceneObject& object = Object();
    object.SetPosition(object.Position() + (centre - start));
    PlaceBody(centre);
}

Vec3 CharacterController::Slide(Vec3 centre, const Vec3& motion, Phase phase) {
    Vec3 remaining = motion;
    Vec3 planes[MAX_SLIDES];
    int planeCount = 0;
    const float skin = std::max(skinWidth, 0.0f);
    for (int i = 0; i < MAX_SLIDES; ++i) {
        const float distance = glm::length(remaining);
        if (distance < MIN_MOTION) break;
        const Vec3 direction = remaining / distance;
        Hit hit;
        // Sweep one skin further, so that we stop a skin short of what we meet.
        if (!Sweep(centre, direction, distance + skin, hit)) {
            centre += remaining;
            break;
        }
        const float travel = std::clamp(hit.distance - skin, 0.0f, distance);
        centre += direction * travel;
        remaining = direction * (distance - travel);

        Vec3 normal = hit.normal;
        const bool walkable = Walkable(normal);
        if (walkable) grounded = true;
        if (phase == Phase::Up) break;                 // a ceiling ends the rise
        if (phase == Phase::Down && walkable) break;  // standing
        if (phase == Phase::Across && !walkable) {
            // Too steep to climb: it acts as an upright wall, and a small one as a round post.
            normal.y = 0.0f;
            if (glm::length(normal) < MIN_MOTION) break;
            normal = glm::normalize(normal);
            Vec3 round;
            if (hit.object && RoundNormal(*hit.object, centre, round)) {
                // Round it: the part of the motion across the way out is kept, less whatever of
                // it still runs into the face that was met.
                remaining -= round * glm::dot(remaining, round);
                const float into = glm::dot(remaining, normal);
                if (into < 0.0f) remaining -= normal * into;
            }
        }
        // Keep the part of the motion along the surface.
        remaining -= normal * glm::dot(remaining, normal);
        for (int p = 0; p < planeCount; ++p) {
            if (glm::dot(remaining, planes[p]) >= -MIN_MOTION) continue;
            // Into an earlier surface as well: follow the crease between the two.
            const Vec3 crease = glm::cross(planes[p], normal);
            const float length = glm::length(crease);
            remaining = length < MIN_MOTION ? Vec3(0.0f) : crease * (glm::dot(remaining, crease) / (length * length));
        }
        planes[planeCount++] = normal;
    }
    return centre;
}

float CharacterController::OverlapAt(const Vec3& centre, Vec3& push, bool staticOnly) {
    PlaceBody(centre);
    PenetrationCallback result(&body->object, staticOnly);
    // Bullet's test looks only at solids whose box meets the capsule's: with none, it finds nothing.
    btVector3 low, high;
    body->object.getCollisionShape()->getAabb(body->object.getWorldTransform(), low, high);
    Physics& physics = *body->world;
    if (physics.SolidBoxesMeet(ToVec3(low), ToVec3(high), *this)) physics.BulletWorld().contactTest(&body->object, result);
    push = ToVec3(result.push);
    return result.depth;
}

float CharacterController::DeepestOverlap() {
    if (!IsInWorld()) return 0.0f;
    Vec3 push;
    return std::max(OverlapAt(ToVec3(body->object.getWorldTransform().getOrigin()), push, false), 0.0f);
}

// Ground under the feet is climbed out of; anything else is left along the ground, never by
// being lifted onto it. What is not left in a few pushes (he stands inside it) is left by the
// step to the nearest free spot.
Vec3 CharacterController::RecoverFromPenetration(Vec3 centre, bool staticOnly) {
    const float skin = std::max(skinWidth, 0.0f);
    for (int i = 0; i < MAX_PENETRATION_STEPS; ++i) {
        Vec3 push;
        const float depth = OverlapAt(centre, push, staticOnly);
        if (depth < MIN_PENETRATION) return centre;
        if (Walkable(push) && depth <= std::max(stepOffset, skin)) {
            grounded = true;
        } else {
            push.y = 0.0f;
            if (glm::length(push) < MIN_MOTION) break;
            push = glm::normalize(push);
        }
        centre += push * (depth + skin * 0.5f);
    }
    Vec3 push;
    if (OverlapAt(centre, push, staticOnly) < OVERLAP_TOLERANCE) return centre;
    centre = NearestFreeSpot(centre, staticOnly);
    PlaceBody(centre);
    return centre;
}

// Rings of points round `centre`, nearest first; the first where the capsule touches nothing
// solid (its skin away from everything) wins.
Vec3 CharacterController::NearestFreeSpot(const Vec3& centre, bool staticOnly) {
    const float skin = std::max(skinWidth, 0.0f);
    for (int ring = 1; ring <= FREE_SPOT_RINGS; ++ring) {
        const float distance = FREE_SPOT_RING * static_cast<float>(ring) + skin;
        for (int point = 0; point < FREE_SPOT_POINTS; ++point) {
            const float angle = 2.0f * Math::PI * static_cast<float>(point) / FREE_SPOT_POINTS;
            const Vec3 candidate = centre + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
            Vec3 push;
            if (OverlapAt(candidate, push, staticOnly) < OVERLAP_TOLERANCE * 0.5f) return candidate;
        }
    }
    return centre;
}

bool CharacterController::Sweep(const Vec3& centre, const Vec3& direction, float distance, Hit& hit) const {
    const btVector3 from = ToBullet(centre);
    const btVector3 to = ToBullet(centre + direction * distance);
    const auto* shape = static_cast<const btConvexShape*>(body->shape.get());
    // Bullet's sweep tests only solids whose box the capsule's box meets somewhere along the way;
    // with none near the box round the whole way (a little wider), it hits nothing.
    btVector3 low, reach;
    shape->getAabb(btTransform::getIdentity(), low, reach);
    const Vec3 wider = ToVec3(reach) + Vec3(SWEEP_BOX_SLACK);
    const Physics& physics = *body->world;
    if (!physics.SolidBoxesMeet(glm::min(centre, ToVec3(to)) - wider, glm::max(centre, ToVec3(to)) + wider, *this))
        return false;
    SweepCallback result(from, to, &body->object, ToBullet(direction));
    physics.BulletWorld().convexSweepTest(shape, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), result);
    if (!result.hasHit()) return false;
    hit.distance = result.m_closestHitFraction * distance;
    hit.normal = glm::normalize(ToVec3(result.m_hitNormalWorld));
    hit.object = result.m_hitCollisionObject;
    return true;
}

bool CharacterController::Walkable(const Vec3& normal) const {
    return normal.y > 0.0f && normal.y >= std::cos(slopeLimit * Math::DEG_TO_RAD) - 1e-4f;
}

void CharacterController::PlaceBody(const Vec3& centre) {
    body->object.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(centre)));
    GetScene().GetPhysics().UpdateBounds(*this);
}

void CharacterController::Describe(TypeBuilder<CharacterController>& t) {
    DescribeCollider(t);
    t.Field("radius", &CharacterController::radius);
    t.Field("height", &CharacterController::height);
    t.Field("skinWidth", &CharacterController::skinWidth);
    t.Field("slopeLimit", &CharacterController::slopeLimit);
    t.Field("stepOffset", &CharacterController::stepOffset);
    t.Limit([](const CharacterController& c, DataIssues& issues) {
        if (!(c.radius > 0.0f)) issues.Fail("/radius", "a radius above zero metres is expected");
        if (!(c.height >= 0.0f)) issues.Fail("/height", "a height of zero or more metres is expected");
        if (!(c.skinWidth >= 0.0f)) issues.Fail("/skinWidth", "zero or more metres are expected");
        if (!(c.slopeLimit >= 0.0f && c.slopeLimit <= 90.0f))
            issues.Fail("/slopeLimit", "degrees from 0 to 90 are expected");
        if (!(c.stepOffset >= 0.0f)) issues.Fail("/stepOffset", "zero or more metres are expected");
    });
}

}  // namespace Platform
