// The exact overlap answers must agree with Bullet's narrow phase, which they replace for the
// common trigger pairs: a table of clear cases per shape pair, then a sweep of placements
// checked against a contact test wherever the answer is not within a hair of the boundary.
#include <gtest/gtest.h>

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "platform/ShapeOverlap.h"

using namespace Platform;

namespace {

enum class Kind { Sphere, Capsule, Box };

struct Placed {
    Kind kind;
    btVector3 size;  // sphere: radius; capsule: radius, cap-centre distance; box: half extents
    btVector3 position;
    btQuaternion rotation = btQuaternion::getIdentity();
};

// Builds the Bullet shape that a Placed describes; position and rotation are left for Pair to set
// on the collision object. The capsule's second argument is the distance between cap centres, so
// its whole length is that plus two radii: radius 0.4 and distance 1 make a capsule 1.8 long,
// standing along y.
std::unique_ptr<btConvexInternalShape> MakeShape(const Placed& p) {
    switch (p.kind) {
        case Kind::Sphere: return std::make_unique<btSphereShape>(p.size.x());
        case Kind::Capsule: return std::make_unique<btCapsuleShape>(p.size.x(), p.size.y());
        case Kind::Box: {
            auto box = std::make_unique<btBoxShape>(p.size);
            // btBoxShape takes the margin out of its inner core, so the faces stay at the given
            // half extents and only the edges and corners are rounded by it.
            box->setMargin(0.04f);  // as the physics world files its boxes
            return box;
        }
    }
    return nullptr;
}

// Two placed shapes as Bullet objects in a world of their own, for the narrow phase to judge.
struct Pair {
    // Order matters: the dispatcher and the world keep pointers to members above them, so those
    // must be built first and destroyed last.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    // Declared before the objects, which hold bare pointers to them, so each shape outlives the
    // object that uses it.
    std::unique_ptr<btConvexInternalShape> shapeA, shapeB;
    btCollisionObject a, b;

    Pair(const Placed& pa, const Placed& pb) : shapeA(MakeShape(pa)), shapeB(MakeShape(pb)) {
        a.setCollisionShape(shapeA.get());
        b.setCollisionShape(shapeB.get());
        a.setWorldTransform(btTransform(pa.rotation, pa.position));
        b.setWorldTransform(btTransform(pb.rotation, pb.position));
    }
    // Runs Bullet's contact test on the two objects directly, without adding them to the world.
    // The callback comes once per contact point and can report points with a gap still between the
    // shapes, so only a distance of zero or less counts as touching.
    bool BulletTouching() {
        struct Result : btCollisionWorld::ContactResultCallback {
            bool touching = false;
            btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                                     const btCollisionObjectWrapper*, int, int) override {
                if (point.getDistance() <= 0.0f) touching = true;
                return 0.0f;
            }
        } result;
        world.contactPairTest(&a, &b, result);
        return result.touching;
    }
};

struct OverlapCase {
    const char* name;
    Placed a;
    Placed b;
    ShapeOverlap expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }

class ExactOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ExactOverlapTest, AgreesWithTheNarrowPhase) {
    const OverlapCase& c = GetParam();
    Pair pair(c.a, c.b);
    EXPECT_EQ(ExactOverlap(pair.a, pair.b), c.expected);
    EXPECT_EQ(ExactOverlap(pair.b, pair.a), c.expected) << "either order";
    // Unknown makes no claim about the shapes, so there is nothing to compare with Bullet.
    if (c.expected != ShapeOverlap::Unknown) {
        EXPECT_EQ(pair.BulletTouching(), c.expected == ShapeOverlap::Touching) << "Bullet disagrees with the table";
    }
}

const btQuaternion TILT(btVector3(0, 0, 1), SIMD_HALF_PI);    // lies along x
// Swings a vertical edge of a box with half extents of 1 onto the x axis, at about 1.414 instead
// of 1.
const btQuaternion TURN(btVector3(0, 1, 0), SIMD_PI / 4.0f);  // 45 degrees about y

INSTANTIATE_TEST_SUITE_P(
    Pairs, ExactOverlapTest,
    ::testing::Values(
        OverlapCase{"SpheresOneCentimetreIn", {Kind::Sphere, {1, 0, 0}, {0, 0, 0}}, {Kind::Sphere, {0.5f, 0, 0}, {1.49f, 0, 0}},
                    ShapeOverlap::Touching},
        OverlapCase{"SpheresOneCentimetreApart", {Kind::Sphere, {1, 0, 0}, {0, 0, 0}},
                    {Kind::Sphere, {0.5f, 0, 0}, {1.51f, 0, 0}}, ShapeOverlap::Apart},
        OverlapCase{"SphereInsideSphere", {Kind::Sphere, {1, 0, 0}, {0, 0, 0}}, {Kind::Sphere, {0.1f, 0, 0}, {0.2f, 0, 0}},
                    ShapeOverlap::Touching},
        OverlapCase{"SphereBesideCapsuleShaft", {Kind::Sphere, {1.1f, 0, 0}, {1.45f, 0.3f, 0}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}}, ShapeOverlap::Touching},
        OverlapCase{"SphereAboveCapsuleCap", {Kind::Sphere, {0.5f, 0, 0}, {0, 1.41f, 0}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}}, ShapeOverlap::Apart},
        OverlapCase{"SphereNearCapsuleCap", {Kind::Sphere, {0.5f, 0, 0}, {0, 1.39f, 0}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}}, ShapeOverlap::Touching},
        OverlapCase{"SphereBesideLyingCapsuleEnd", {Kind::Sphere, {0.5f, 0, 0}, {1.42f, 0, 0}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}, TILT}, ShapeOverlap::Apart},
        OverlapCase{"CapsulesSideBySide", {Kind::Capsule, {0.4f, 1.0f, 0}, {0.79f, 0.5f, 0}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}}, ShapeOverlap::Touching},
        OverlapCase{"CapsulesCrossedApart", {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0.81f}},
                    {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}, TILT}, ShapeOverlap::Apart},
        OverlapCase{"SphereOnBoxFace", {Kind::Sphere, {0.5f, 0, 0}, {0, 1.49f, 0}}, {Kind::Box, {2, 1, 2}, {0, 0, 0}},
                    ShapeOverlap::Touching},
        OverlapCase{"SphereOverBoxFace", {Kind::Sphere, {0.5f, 0, 0}, {0, 1.51f, 0}}, {Kind::Box, {2, 1, 2}, {0, 0, 0}},
                    ShapeOverlap::Apart},
        OverlapCase{"SphereInsideBox", {Kind::Sphere, {0.2f, 0, 0}, {0.5f, 0.1f, -0.3f}}, {Kind::Box, {2, 1, 2}, {0, 0, 0}},
                    ShapeOverlap::Touching},
        // Off a corner the margin rounds the box: a sphere touching the sharp corner is apart.
        OverlapCase{"SphereOffTheRoundedCorner", {Kind::Sphere, {0.1f, 0, 0}, {1.065f, 1.065f, 1.065f}},
                    {Kind::Box, {1, 1, 1}, {0, 0, 0}}, ShapeOverlap::Apart},
        OverlapCase{"SphereByTurnedBoxCorner", {Kind::Sphere, {0.3f, 0, 0}, {1.65f, 0, 0}},
                    {Kind::Box, {1, 1, 1}, {0, 0, 0}, TURN}, ShapeOverlap::Touching},
        OverlapCase{"SphereBeyondTurnedBoxCorner", {Kind::Sphere, {0.3f, 0, 0}, {1.75f, 0, 0}},
                    {Kind::Box, {1, 1, 1}, {0, 0, 0}, TURN}, ShapeOverlap::Apart},
        OverlapCase{"BoxesLeftToBullet", {Kind::Box, {1, 1, 1}, {0, 0, 0}}, {Kind::Box, {1, 1, 1}, {1.5f, 0, 0}},
                    ShapeOverlap::Unknown},
        OverlapCase{"CapsuleAndBoxLeftToBullet", {Kind::Capsule, {0.4f, 1.0f, 0}, {0, 0, 0}},
                    {Kind::Box, {1, 1, 1}, {1.2f, 0, 0}}, ShapeOverlap::Unknown}));

// Deterministic placements round a shape, each judged by Bullet as well; placements whose answer
// flips within a millimetre are the narrow phase's tolerance, not a fault, and are skipped.
TEST(ExactOverlapSweep, AgreesWithTheNarrowPhaseAroundEveryShapePair) {
    std::uint32_t seed = 12345u;
    // A linear congruential step that wraps at 32 bits. Dropping the low 8 bits leaves 24, which a
    // float holds exactly, so the result is at least 0 and strictly below 1.
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    const Kind kinds[] = {Kind::Sphere, Kind::Capsule, Kind::Box};
    int judged = 0;
    for (Kind first : {Kind::Sphere, Kind::Capsule}) {
        for (Kind second : kinds) {
            // ExactOverlap answers Unknown for this pair, which the ASSERT_NE below would take as
            // a failure.
            if (first == Kind::Capsule && second == Kind::Box) continue;  // Bullet's to judge
            for (int i = 0; i < 300; ++i) {
                // b is centred on the origin and a lands within 2 of it on each axis, so the
                // direction from a to b is simply a's negated position.
                const auto place = [&](Kind kind, bool centred) {
                    const btVector3 size = kind == Kind::Box ? btVector3(0.2f + next(), 0.2f + next(), 0.2f + next())
                                                             : btVector3(0.2f + next(), 0.2f + 1.5f * next(), 0.0f);
                    const btVector3 at = centred ? btVector3(0, 0, 0)
                                                 : btVector3(4 * next() - 2, 4 * next() - 2, 4 * next() - 2);
                    const btQuaternion turn(btVector3(next() - 0.5f, next() - 0.5f, next() - 0.5f).normalized(),
                                            SIMD_2_PI * next());
                    return Placed{kind, size, at, turn};
                };
                Placed a = place(first, false);
                const Placed b = place(second, true);
                Pair pair(a, b);
                const ShapeOverlap here = ExactOverlap(pair.a, pair.b);
                // Unknown would read as not touching in the comparison further down and could pass
                // unnoticed.
                ASSERT_NE(here, ShapeOverlap::Unknown);
                // Nudge a millimetre toward and away from b's centre.
                const btVector3 toward = a.position.length2() > 0 ? -a.position.normalized() * 1e-3f : btVector3(0, 0, 0);
                bool steady = true;
                // Each nudge needs a Pair of its own, as the transforms are set in the
                // constructor. One differing answer makes the placement too close to call.
                for (const btVector3& nudge : {toward, -toward}) {
                    Placed moved = a;
                    moved.position += nudge;
                    Pair nudged(moved, b);
                    steady = steady && ExactOverlap(nudged.a, nudged.b) == here;
                }
                if (!steady) continue;
                ++judged;
                EXPECT_EQ(here == ShapeOverlap::Touching, pair.BulletTouching())
                    << "placement " << i << " of shape pair " << static_cast<int>(first) << "/"
                    << static_cast<int>(second);
            }
        }
    }
    // Five shape pairs of 300 placements make 1500; this fails if 300 or more were skipped, so the
    // sweep can't pass by judging almost nothing.
    EXPECT_GT(judged, 1200);
}

}  // namespace
