#pragma once
// The triangle soup Recast rasterises: solid collider shapes turned into closed, outward-facing
// triangle meshes in world space.
#include <vector>

#include "platform/Math.h"

namespace Platform {

class NavMeshGeometry {
public:
    /// Adds a box: `localToWorld` maps the unit cube (-0.5..0.5 on each axis) to the world (metres).
    void AddBox(const Mat4& localToWorld);
    /// Adds an upright capsule of `radius` whose two cap centres lie `halfSegment` metres above and
    /// below `centre` along `rotation`'s up axis; a half segment of 0 makes a sphere. Coarse on purpose.
    void AddCapsule(const Vec3& centre, const Quat& rotation, float radius, float halfSegment);

    /// x, y, z per vertex, in metres.
    const std::vector<float>& Vertices() const { return vertices; }
    /// Three vertex indices per triangle.
    const std::vector<int>& Triangles() const { return triangles; }
    int VertexCount() const { return static_cast<int>(vertices.size() / 3); }
    int TriangleCount() const { return static_cast<int>(triangles.size() / 3); }
    bool Empty() const { return triangles.empty(); }

private:
    int AddVertex(const Vec3& v);
    Vec3 VertexAt(int index) const;
    // Appends a triangle wound so that its normal points along `outward`.
    void AddOrientedTriangle(int a, int b, int c, const Vec3& outward);

    std::vector<float> vertices;
    std::vector<int> triangles;
};

}  // namespace Platform
