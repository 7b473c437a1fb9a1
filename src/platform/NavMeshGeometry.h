#pragma once
// The triangle soup Recast rasterises: solid collider shapes turned into closed, outward-facing
// triangle meshes in world space. Each added shape is kept as a part, with its bounds and, for an
// upright box or cylinder, its shape: a mesh rebuilt later tells from the parts what changed.
#include <vector>

#include "platform/Math.h"

namespace Platform {

/// One added shape: its triangles and vertices in the soup, its world bounds and, when it stands
/// upright, what it is.
struct NavMeshPart {
    enum class Kind { Other, Box, Cylinder };
    Kind kind = Kind::Other;
    Vec3 centre{0.0f};       // box: its centre; cylinder: the middle of its axis
    Vec3 halfExtents{0.0f};  // box: along its own axes; cylinder: radius, half height, radius
    float yaw = 0.0f;        // box: radians about +y taking the world x axis to the box's
    Vec3 min{0.0f}, max{0.0f};
    int firstVertex = 0, vertexCount = 0;
    int firstTriangle = 0, triangleCount = 0;
};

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
    /// One per AddBox or AddCapsule that left triangles, in the order they were added.
    const std::vector<NavMeshPart>& Parts() const { return parts; }

private:
    int AddVertex(const Vec3& v);
    Vec3 VertexAt(int index) const;
    // Appends a triangle wound so that its normal points along `outward`.
    void AddOrientedTriangle(int a, int b, int c, const Vec3& outward);
    // Closes the part begun at these counts: its bounds, and nothing when it left no triangle.
    void EndPart(NavMeshPart part, int firstVertex, int firstTriangle);

    std::vector<float> vertices;
    std::vector<int> triangles;
    std::vector<NavMeshPart> parts;
};

}  // namespace Platform
