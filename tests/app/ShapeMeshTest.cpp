/*
 * Builds unit meshes on the CPU and checks their geometry: winding and normal lengths for every
 * kind, extents for the listed kinds, and shared corner normals for the box.
 */
#include "app/frontend/ShapeMesh.h"

#include <gtest/gtest.h>

using namespace App;

// Every triangle must face away from the shape's centre (clockwise seen from outside in our
// left-handed world), or back-face culling eats the shape.
TEST(ShapeMesh, TrianglesFaceOutwardAndNormalsAreUnit) {
    // Walks the enum's values up to Count, so a kind added before it is tested here too; the table
    // of extents below has to be extended by hand.
    for (int k = 0; k < static_cast<int>(ShapeKind::Count); ++k) {
        const auto kind = static_cast<ShapeKind>(k);
        const MeshData m = BuildShapeMesh(kind, 16);
        ASSERT_FALSE(m.indices.empty()) << k;
        ASSERT_EQ(m.indices.size() % 3, 0u) << k;
        int outward = 0, degenerate = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            ASSERT_LT(m.indices[i + 2], m.vertices.size());
            const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                       c = m.vertices[m.indices[i + 2]].position;
            // With a = (0,0,0), b = (0,0,1), c = (1,0,0) this gives (0,1,0), so a triangle
            // clockwise from above faces up.
            const Vec3 n = glm::cross(b - a, c - a);
            // A triangle without area has no facing; it is counted apart so that the total below
            // still adds up.
            if (glm::length(n) < 1e-7f) {
                ++degenerate;
                continue;
            }
            // The plane has no inside; its triangles must face up.
            const Vec3 out = kind == ShapeKind::Plane ? Vec3(0, 1, 0) : (a + b + c) / 3.0f;
            // The triangle's centre serves as the outward direction, which holds only for convex
            // shapes around the origin.
            if (glm::dot(n, out) > 0.0f) ++outward;
        }
        EXPECT_EQ(outward + degenerate, static_cast<int>(m.indices.size() / 3)) << "shape " << k;
        for (const MeshVertex& v : m.vertices) {
            EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-3f) << k;
            EXPECT_NEAR(glm::length(v.smoothNormal), 1.0f, 1e-3f) << k;
        }
    }
}

TEST(ShapeMesh, UnitSizesMatchWhatTheDrawListPromises) {
    struct Case {
        ShapeKind kind;
        Vec3 extent;  // half sizes
    };
    const Case cases[] = {{ShapeKind::Box, {0.5f, 0.5f, 0.5f}},      {ShapeKind::Sphere, {0.5f, 0.5f, 0.5f}},
                          {ShapeKind::Capsule, {0.5f, 1.0f, 0.5f}},  {ShapeKind::Cylinder, {0.5f, 1.0f, 0.5f}},
                          {ShapeKind::Plane, {5.0f, 0.0f, 5.0f}},    {ShapeKind::RoundedBox, {0.5f, 0.5f, 0.5f}},
                          {ShapeKind::Cone, {0.5f, 1.0f, 0.5f}}};
    for (const Case& c : cases) {
        Vec3 hi(-1e9f);
        // Keeps the farthest reach from the origin on each axis: a capsule reaching y = 1 is 2
        // tall.
        for (const MeshVertex& v : BuildShapeMesh(c.kind).vertices) hi = glm::max(hi, glm::abs(v.position));
        EXPECT_NEAR(hi.x, c.extent.x, 1e-3f) << static_cast<int>(c.kind);
        EXPECT_NEAR(hi.y, c.extent.y, 1e-3f) << static_cast<int>(c.kind);
        EXPECT_NEAR(hi.z, c.extent.z, 1e-3f) << static_cast<int>(c.kind);
    }
}

TEST(ShapeMesh, BoxCornersShareOneSmoothNormal) {
    const MeshData m = BuildShapeMesh(ShapeKind::Box);
    // Corner (0.5, 0.5, 0.5) must give about (0.577, 0.577, 0.577), whichever face the vertex
    // belongs to.
    for (const MeshVertex& v : m.vertices)
        EXPECT_NEAR(glm::dot(v.smoothNormal, glm::normalize(v.position)), 1.0f, 1e-4f);
}
