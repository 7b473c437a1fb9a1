#include "app/frontend/ShapeMesh.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace App {

namespace {
using Platform::Math::PI;

void AddQuad(MeshData& m, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n, n});
    // a b c d run counter-clockwise seen from outside in right-handed terms, which is clockwise
    // in our left-handed world.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            if (sign < 0) std::swap(u, v);
            const Vec3 c = n * 0.5f;
            AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
        }
    return m;
}

MeshData Plane() {
    MeshData m;
    const Vec3 n = Platform::Math::UP;
    AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, n);
    return m;
}

// A surface of revolution about y: rings of (radius, y, normal radius part, normal y part).
struct Ring {
    float radius, y, nr, ny;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& r : rings)
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * PI * static_cast<float>(s) / static_cast<float>(segments);
            const float ca = std::cos(a), sa = std::sin(a);
            const Vec3 n = glm::normalize(Vec3(r.nr * sa, r.ny, r.nr * ca) + Vec3(0, 0, 1e-9f));
            m.vertices.push_back({{r.radius * sa, r.y, r.radius * ca}, n, n});
        }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i)
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = base + i * row + s, b = a + 1, c = a + row, d = c + 1;
            // Ring i comes before ring i + 1 from top to bottom; a d b and a c d face outward.
            m.indices.insert(m.indices.end(), {a, d, b, a, c, d});
        }
}

std::vector<Ring> HalfSphere(float radius, float centreY, int steps, bool top) {
    std::vector<Ring> rings;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const float phi = top ? t * PI * 0.5f : PI * 0.5f + t * PI * 0.5f;  // from the pole down
        const float nr = std::sin(phi), ny = std::cos(phi);
        rings.push_back({radius * nr, centreY + radius * ny, nr, ny});
    }
    return rings;
}

MeshData Sphere(int detail) {
    MeshData m;
    std::vector<Ring> rings = HalfSphere(0.5f, 0.0f, detail / 2, true);
    std::vector<Ring> lower = HalfSphere(0.5f, 0.0f, detail / 2, false);
    rings.insert(rings.end(), lower.begin() + 1, lower.end());
    Revolve(m, rings, detail);
    return m;
}

MeshData Capsule(int detail) {
    MeshData m;
    std::vector<Ring> rings = HalfSphere(0.5f, 0.5f, detail / 4, true);
    std::vector<Ring> lower = HalfSphere(0.5f, -0.5f, detail / 4, false);
    rings.insert(rings.end(), lower.begin(), lower.end());
    Revolve(m, rings, detail);
    return m;
}

MeshData Cylinder(int detail) {
    MeshData m;
    Revolve(m, {{0.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 1.0f, 0.0f, 1.0f}}, detail);    // top cap
    Revolve(m, {{0.5f, 1.0f, 1.0f, 0.0f}, {0.5f, -1.0f, 1.0f, 0.0f}}, detail);   // side
    Revolve(m, {{0.5f, -1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f, -1.0f}}, detail);  // bottom cap
    return m;
}

void SmoothNormals(MeshData& m) {
    std::map<std::tuple<int, int, int>, Vec3> sums;
    auto key = [](const Vec3& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (const MeshVertex& v : m.vertices) sums[key(v.position)] += v.normal;
    for (MeshVertex& v : m.vertices) {
        const Vec3 s = sums[key(v.position)];
        v.smoothNormal = glm::length(s) > 1e-6f ? glm::normalize(s) : v.normal;
    }
}
}  // namespace

MeshData BuildShapeMesh(ShapeKind kind, int detail) {
    detail = std::clamp(detail, 8, 128) / 4 * 4;
    MeshData m;
    switch (kind) {
        case ShapeKind::Box: m = Box(); break;
        case ShapeKind::Sphere: m = Sphere(detail); break;
        case ShapeKind::Capsule: m = Capsule(detail); break;
        case ShapeKind::Cylinder: m = Cylinder(detail); break;
        case ShapeKind::Plane: m = Plane(); break;
        case ShapeKind::Count: break;
    }
    SmoothNormals(m);
    return m;
}

}  // namespace App
