#include "platform/NavMeshGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Platform {

namespace {
constexpr int CAPSULE_SEGMENTS = 8;    // around the axis
constexpr int CAPSULE_CAP_STACKS = 2;  // rings per half sphere, pole excluded
constexpr float MIN_TWICE_AREA = 1e-10f;
// An axis counts as upright (or level) when it leans off by less than this share of its length.
constexpr float UPRIGHT_TOLERANCE = 1e-4f;
}  // namespace

int NavMeshGeometry::AddVertex(const Vec3& v) {
    vertices.push_back(v.x);
    vertices.push_back(v.y);
    vertices.push_back(v.z);
    return VertexCount() - 1;
}

Vec3 NavMeshGeometry::VertexAt(int index) const {
    const std::size_t i = static_cast<std::size_t>(index) * 3;
    return {vertices[i], vertices[i + 1], vertices[i + 2]};
}

void NavMeshGeometry::AddOrientedTriangle(int a, int b, int c, const Vec3& outward) {
    const Vec3 va = VertexAt(a), vb = VertexAt(b), vc = VertexAt(c);
    const Vec3 normal = glm::cross(vb - va, vc - va);
    if (glm::dot(normal, normal) < MIN_TWICE_AREA * MIN_TWICE_AREA) return;  // nothing to rasterise
    // Recast reads "up" from the winding alone, so it must follow the face's outside.
    const bool keep = glm::dot(normal, outward) >= 0.0f;
    triangles.push_back(a);
    triangles.push_back(keep ? b : c);
    triangles.push_back(keep ? c : b);
}

void NavMeshGeometry::EndPart(NavMeshPart part, int firstVertex, int firstTriangle) {
    part.firstVertex = firstVertex;
    part.vertexCount = VertexCount() - firstVertex;
    part.firstTriangle = firstTriangle;
    part.triangleCount = TriangleCount() - firstTriangle;
    if (part.triangleCount == 0) return;
    part.min = part.max = VertexAt(firstVertex);
    for (int i = firstVertex + 1; i < VertexCount(); ++i) {
        part.min = glm::min(part.min, VertexAt(i));
        part.max = glm::max(part.max, VertexAt(i));
    }
    parts.push_back(part);
}

void NavMeshGeometry::AddBox(const Mat4& localToWorld) {
    const int firstVertex = VertexCount(), firstTriangle = TriangleCount();
    std::array<int, 8> corner{};
    for (int i = 0; i < 8; ++i) {
        const Vec4 local((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f, 1.0f);
        corner[static_cast<std::size_t>(i)] = AddVertex(Vec3(localToWorld * local));
    }
    // Face normals go through the cofactor matrix, which stays defined for a flat box (a ground
    // plane of height 0 still gets an upward top); a mirrored box flips it back by the sign of the
    // determinant.
    const glm::mat3 m(localToWorld);
    const glm::mat3 cofactor(glm::cross(m[1], m[2]), glm::cross(m[2], m[0]), glm::cross(m[0], m[1]));
    const float det = glm::determinant(m);
    const float handedness = det < -1e-12f ? -1.0f : 1.0f;
    // Faces as corner quads (bit 0 = x, bit 1 = y, bit 2 = z) with their local outward normals.
    static constexpr int FACES[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    static const Vec3 NORMALS[6] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (int i = 0; i < 6; ++i) {
        const auto& f = FACES[i];
        const Vec3 outward = handedness * (cofactor * NORMALS[i]);
        AddOrientedTriangle(corner[f[0]], corner[f[1]], corner[f[2]], outward);
        AddOrientedTriangle(corner[f[0]], corner[f[2]], corner[f[3]], outward);
    }
    // Upright: its own y axis vertical, its x and z axes level and square to each other.
    NavMeshPart part;
    const Vec3 ax = m[0], ay = m[1], az = m[2];
    const float lx = glm::length(ax), ly = glm::length(ay), lz = glm::length(az);
    const float tolerance = UPRIGHT_TOLERANCE * std::max({lx, ly, lz});
    if (lx > 0.0f && ly > 0.0f && lz > 0.0f && std::fabs(ax.y) <= tolerance && std::fabs(az.y) <= tolerance &&
        std::fabs(ay.x) <= tolerance && std::fabs(ay.z) <= tolerance &&
        std::fabs(glm::dot(ax, az)) <= tolerance * std::max(lx, lz)) {
        part.kind = NavMeshPart::Kind::Box;
        part.centre = Vec3(localToWorld[3]);
        part.halfExtents = Vec3(lx, ly, lz) * 0.5f;
        part.yaw = std::atan2(-ax.z, ax.x);
    }
    EndPart(part, firstVertex, firstTriangle);
}

void NavMeshGeometry::AddCapsule(const Vec3& centre, const Quat& rotation, float radius, float halfSegment) {
    if (!(radius > 0.0f)) return;
    halfSegment = halfSegment > 0.0f ? halfSegment : 0.0f;
    const int firstVertex = VertexCount(), firstTriangle = TriangleCount();
    // Rings from the bottom pole to the top pole; the equator ring is doubled only for a capsule.
    struct Ring {
        float y, r;
    };
    std::vector<Ring> rings;
    for (int s = -CAPSULE_CAP_STACKS; s <= CAPSULE_CAP_STACKS; ++s) {
        const float phi = static_cast<float>(s) / CAPSULE_CAP_STACKS * (Math::PI / 2.0f);
        const float y = std::sin(phi) * radius, r = std::cos(phi) * radius;
        if (s == 0 && halfSegment > 0.0f) {
            rings.push_back({-halfSegment, r});
            rings.push_back({halfSegment, r});
        } else {
            rings.push_back({y + (s < 0 ? -halfSegment : halfSegment), r});
        }
    }
    std::vector<int> index;
    for (const Ring& ring : rings)
        for (int k = 0; k < CAPSULE_SEGMENTS; ++k) {
            const float a = static_cast<float>(k) / CAPSULE_SEGMENTS * 2.0f * Math::PI;
            const Vec3 local(std::cos(a) * ring.r, ring.y, std::sin(a) * ring.r);
            index.push_back(AddVertex(centre + rotation * local));
        }
    for (std::size_t i = 0; i + 1 < rings.size(); ++i)
        for (int k = 0; k < CAPSULE_SEGMENTS; ++k) {
            const int k1 = (k + 1) % CAPSULE_SEGMENTS;
            const int a = index[i * CAPSULE_SEGMENTS + k], b = index[i * CAPSULE_SEGMENTS + k1];
            const int c = index[(i + 1) * CAPSULE_SEGMENTS + k1], d = index[(i + 1) * CAPSULE_SEGMENTS + k];
            // A capsule is convex: centroid minus centre points outward.
            const Vec3 outward = (VertexAt(a) + VertexAt(c)) * 0.5f - centre;
            AddOrientedTriangle(a, b, c, outward);
            AddOrientedTriangle(a, c, d, outward);
        }
    NavMeshPart part;
    const Vec3 axis = rotation * Math::UP;
    if (std::fabs(axis.x) <= UPRIGHT_TOLERANCE && std::fabs(axis.z) <= UPRIGHT_TOLERANCE) {
        part.kind = NavMeshPart::Kind::Cylinder;
        part.centre = centre;
        part.halfExtents = Vec3(radius, halfSegment + radius, radius);
    }
    EndPart(part, firstVertex, firstTriangle);
}

}  // namespace Platform
