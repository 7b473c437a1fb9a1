/*
 * Decides whether two collision objects touch by arithmetic on their shapes and world transforms,
 * without running a Bullet contact test. ExactOverlap picks the method from the two shape types:
 * spheres and capsules both become a Swept and are compared by segment distance, while a sphere
 * against a box is measured in the box's own space. Other pairs come back Unknown, so callers must
 * handle that third answer. Nothing is kept between calls.
 */
#include "platform/ShapeOverlap.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <utility>

namespace Platform {

namespace {

// A segment with a radius round it: a sphere is one of length zero.
struct Swept {
    btVector3 from;
    btVector3 to;
    btScalar radius;
};

Swept SphereOf(const btCollisionObject& object) {
    const btVector3& centre = object.getWorldTransform().getOrigin();
    return {centre, centre, static_cast<const btSphereShape*>(object.getCollisionShape())->getRadius()};
}

Swept CapsuleOf(const btCollisionObject& object) {
    const auto* capsule = static_cast<const btCapsuleShape*>(object.getCollisionShape());
    const btTransform& t = object.getWorldTransform();
    // The half height leaves out the round caps, so the segment ends at the cap centres: half
    // height 1 and radius 0.5 give a segment of 2 in a capsule 3 long.
    const btVector3 axis = t.getBasis().getColumn(capsule->getUpAxis()) * capsule->getHalfHeight();
    return {t.getOrigin() - axis, t.getOrigin() + axis, capsule->getRadius()};
}

// Squared distance of the closest points of segments p1-q1 and p2-q2 (the classic clamped
// solution; a segment of length zero is a point).
btScalar SegmentDistanceSquared(const btVector3& p1, const btVector3& q1, const btVector3& p2, const btVector3& q2) {
    constexpr btScalar EPSILON = 1e-12f;
    const btVector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const btScalar a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    btScalar s = 0.0f, t = 0.0f;
    if (a <= EPSILON && e <= EPSILON) return r.length2();
    if (a <= EPSILON) {
        t = std::clamp(f / e, btScalar(0), btScalar(1));
    } else {
        const btScalar c = d1.dot(r);
        if (e <= EPSILON) {
            s = std::clamp(-c / a, btScalar(0), btScalar(1));
        } else {
            const btScalar b = d1.dot(d2);
            const btScalar denominator = a * e - b * b;
            // Parallel segments bring the denominator to about zero, so s starts at 0 and the
            // branches below correct it. With (0,0)-(4,0) and (1,1)-(3,1), t comes out as -0.5 and
            // is set to 0, then s becomes 4/16 = 0.25, giving squared distance 1.
            s = denominator > EPSILON ? std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1)) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, btScalar(0), btScalar(1));
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).length2();
}

ShapeOverlap Answer(bool touching) { return touching ? ShapeOverlap::Touching : ShapeOverlap::Apart; }

ShapeOverlap SweptOverlap(const Swept& a, const Swept& b) {
    const btScalar reach = a.radius + b.radius;
    // Comparing squares spares a root; exact contact counts as touching.
    return Answer(SegmentDistanceSquared(a.from, a.to, b.from, b.to) <= reach * reach);
}

// A sphere against the rounded box: the centre's distance to the inner box, within both radii.
ShapeOverlap SphereBoxOverlap(const btCollisionObject& sphere, const btCollisionObject& box) {
    const auto* shape = static_cast<const btBoxShape*>(box.getCollisionShape());
    const btVector3& inner = shape->getHalfExtentsWithoutMargin();
    const btScalar radius = static_cast<const btSphereShape*>(sphere.getCollisionShape())->getRadius();
    // In the box's space its faces line up with the axes, so clamping each coordinate finds the
    // nearest inner point; a centre already inside gives distance zero and touches.
    const btVector3 local = box.getWorldTransform().invXform(sphere.getWorldTransform().getOrigin());
    const btVector3 nearest(std::clamp(local.x(), -inner.x(), inner.x()), std::clamp(local.y(), -inner.y(), inner.y()),
                            std::clamp(local.z(), -inner.z(), inner.z()));
    const btScalar reach = radius + shape->getMargin();
    return Answer((local - nearest).length2() <= reach * reach);
}

}  // namespace

ShapeOverlap ExactOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const int ta = a.getCollisionShape()->getShapeType();
    const int tb = b.getCollisionShape()->getShapeType();
    // Takes whatever is not a sphere for a capsule and the casts are unchecked, so both types must
    // pass isSwept first.
    const auto swept = [](const btCollisionObject& o, int type) {
        return type == SPHERE_SHAPE_PROXYTYPE ? SphereOf(o) : CapsuleOf(o);
    };
    const auto isSwept = [](int type) { return type == SPHERE_SHAPE_PROXYTYPE || type == CAPSULE_SHAPE_PROXYTYPE; };
    if (isSwept(ta) && isSwept(tb)) return SweptOverlap(swept(a, ta), swept(b, tb));
    if (ta == SPHERE_SHAPE_PROXYTYPE && tb == BOX_SHAPE_PROXYTYPE) return SphereBoxOverlap(a, b);
    if (ta == BOX_SHAPE_PROXYTYPE && tb == SPHERE_SHAPE_PROXYTYPE) return SphereBoxOverlap(b, a);
    return ShapeOverlap::Unknown;
}

}  // namespace Platform
