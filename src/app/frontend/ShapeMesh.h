#pragma once
// Triangle meshes of the unit shapes the renderer draws (see ShapeKind for their sizes).
#include <cstdint>
#include <vector>

#include "app/frontend/DrawList.h"

namespace App {

struct MeshVertex {
    Vec3 position;
    /// Normal of the face the vertex belongs to.
    Vec3 normal;
    /// Average of the normals of every vertex at this position: outlines push along it so that
    /// hard corners do not open gaps.
    Vec3 smoothNormal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    /// Three per triangle, clockwise seen from outside (our world is left-handed).
    std::vector<std::uint32_t> indices;
};

/// The mesh of a unit shape; `detail` is the number of segments around round shapes.
MeshData BuildShapeMesh(ShapeKind kind, int detail = 24);

}  // namespace App
