#pragma once
// Colliders: sphere, box and capsule, solid or trigger, on their object's layer, following their
// object's transform. The physics world keeps them while their object is active.
#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/DataLimits.h"
#include "platform/TypeBuilder.h"

namespace Platform {

enum class ColliderShape { Sphere, Box, Capsule };

struct ColliderBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    virtual ColliderShape Shape() const = 0;
    /// A trigger reports enter and exit of other colliders and stops nothing.
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value) {
        isTrigger = value;
        ShapeChanged();
    }
    /// Offset of the shape from its object, in the object's local space (metres).
    const Vec3& Center() const { return center; }
    void SetCenter(const Vec3& value) {
        center = value;
        ShapeChanged();
    }
    /// The layer of the collider's object.
    int Layer() const { return Object().Layer(); }
    /// True while the collider is in its scene's collision world (enabled on an active object).
    bool IsInWorld() const;
    /// True when a KinematicBody on its object (or a parent) moves it through the transform alone.
    bool IsKinematic() const;
    /// Rank of creation among all colliders: queries list colliders in this order.
    uint64_t CreationOrder() const { return creationOrder; }

protected:
    // The world takes the collider in when it is enabled on an active object and drops it at
    // once when it is disabled, deactivated or destroyed. Sealed so no subclass can skip that.
    void OnEnable() final;
    void OnDisable() final;

    /// A character controller stays upright whatever its object's rotation.
    virtual bool KeepsUpright() const { return false; }

    /// The authored fields every shape shares.
    template <class T>
    static void DescribeCollider(TypeBuilder<T>& t) {
        t.Field("isTrigger", &T::isTrigger);
        t.Field("center", &T::center);
        t.Limit([](const T& c, DataIssues& issues) {
            using namespace DataLimits;
            if (!Within(c.center, -MAX_EXTENT, MAX_EXTENT))
                issues.Fail("/center", "each axis " + Range(-MAX_EXTENT, MAX_EXTENT, "metres") + " is expected");
        });
    }
    /// A size or radius of a shape: zero up to the size of a level.
    static void LimitExtent(DataIssues& issues, const char* path, float value) {
        using namespace DataLimits;
        if (!Within(value, 0.0f, MAX_EXTENT)) issues.Fail(path, Range(0.0f, MAX_EXTENT, "metres") + " is expected");
    }

    /// A field of the shape changed: the next physics step rebuilds what it must.
    void ShapeChanged();

    bool isTrigger = false;
    Vec3 center{0.0f};

private:
    friend class Physics;
    friend class CharacterController;

    uint64_t creationOrder;
    std::unique_ptr<ColliderBody> body;  // Bullet's side of the collider, kept by the world
};

class SphereCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Sphere; }
    /// Radius in metres before the object's scale (the largest scale axis applies).
    float Radius() const { return radius; }
    /// Takes effect at the next physics step.
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }

    /// Authored fields: isTrigger, center, radius.
    static void Describe(TypeBuilder<SphereCollider>& t) {
        DescribeCollider(t);
        t.Field("radius", &SphereCollider::radius);
        t.Limit([](const SphereCollider& c, DataIssues& issues) { LimitExtent(issues, "/radius", c.radius); });
    }

protected:
    float radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Box; }
    /// Full edge lengths in metres before the object's scale.
    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& value) {
        size = value;
        ShapeChanged();
    }

    /// Authored fields: isTrigger, center, size.
    static void Describe(TypeBuilder<BoxCollider>& t) {
        DescribeCollider(t);
        t.Field("size", &BoxCollider::size);
        t.Limit([](const BoxCollider& c, DataIssues& issues) {
            using namespace DataLimits;
            if (!Within(c.size, 0.0f, MAX_EXTENT)) issues.Fail("/size", "each axis " + Range(0.0f, MAX_EXTENT, "metres") + " is expected");
        });
    }

protected:
    Vec3 size{1.0f};
};

/// Upright capsule along the object's local y axis.
class CapsuleCollider : public Collider {
public:
    ColliderShape Shape() const override { return ColliderShape::Capsule; }
    float Radius() const { return radius; }
    void SetRadius(float value) {
        radius = value;
        ShapeChanged();
    }
    /// Full height in metres, end caps included.
    float Height() const { return height; }
    void SetHeight(float value) {
        height = value;
        ShapeChanged();
    }

    /// Authored fields: isTrigger, center, radius, height.
    static void Describe(TypeBuilder<CapsuleCollider>& t) {
        DescribeCollider(t);
        t.Field("radius", &CapsuleCollider::radius);
        t.Field("height", &CapsuleCollider::height);
        t.Limit([](const CapsuleCollider& c, DataIssues& issues) {
            LimitExtent(issues, "/radius", c.radius);
            LimitExtent(issues, "/height", c.height);
        });
    }

protected:
    float radius = 0.5f;
    float height = 2.0f;
};

}  // namespace Platform
