#pragma once
// What the renderer draws for an object: one simple shape in object space with its own material.
#include "platform/Component.h"
#include "platform/Material.h"
#include "platform/Math.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// Shapes the renderer knows. Sizes are full extents: a Box of size (1, 2, 1) is 2 m tall; a
/// Sphere takes x as its diameter; a Capsule and a Cylinder take x as diameter and y as height;
/// a Plane lies in x-z with size x by z; a RoundedBox is a Box with bevelled edges; a Cone takes x as
/// its base's diameter and y as its height, the tip up.
enum class MeshShape { Box, Sphere, Capsule, Cylinder, Plane, RoundedBox, Cone };

class MeshRenderer : public Component {
public:
    /// The shape drawn.
    MeshShape Shape() const { return shape; }
    void SetShape(MeshShape value) { shape = value; }
    /// Extents in metres, in object space (before the object's scale).
    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& value) { size = value; }
    /// Centre of the shape relative to the object's origin, in metres of object space.
    const Vec3& Offset() const { return offset; }
    void SetOffset(const Vec3& value) { offset = value; }

    /// This renderer's own material, for reading and writing.
    Material& GetMaterial() { return material; }
    const Material& GetMaterial() const { return material; }
    /// Replaces the material with a copy of `value`.
    void SetMaterial(const Material& value) { material = value; }

    /// Object-space matrix of the shape: the offset, then the size.
    Mat4 ShapeMatrix() const;

    /// Authored fields: shape, size, offset, material.
    static void Describe(TypeBuilder<MeshRenderer>& t);

private:
    MeshShape shape = MeshShape::Box;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    Material material{Color{}};
};

}  // namespace Platform
