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

// The six faces of the unit box: each face's middle `c`, outward normal `n` and the unit axes
// `u`, `v` along it, turned so that c - u - v, c + u - v, c + u + v, c - u + v wind outwards.
template <class Face>
void ForEachBoxFace(Face&& face) {
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0.0f);
            n[axis] = static_cast<float>(sign);
            Vec3 u(0.0f), v(0.0f);
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            if (sign < 0) std::swap(u, v);
            face(n * 0.5f, n, u, v);
        }
}

MeshData Box() {
    MeshData m;
    ForEachBoxFace([&](const Vec3& c, const Vec3& n, Vec3 u, Vec3 v) {
        u *= 0.5f;
        v *= 0.5f;
        AddQuad(m, c - u - v, c + u - v, c + u + v, c - u + v, n);
    });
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

// A cone: a slanted side from the base's rim up to the tip, and the base.
MeshData Cone(int detail) {
    MeshData m;
    // The side's normal leans out by the slope: radius 0.5 over height 2.
    const float nr = 2.0f / std::sqrt(4.25f), ny = 0.5f / std::sqrt(4.25f);
    Revolve(m, {{0.0f, 1.0f, nr, ny}, {0.5f, -1.0f, nr, ny}}, detail);
    Revolve(m, {{0.5f, -1.0f, 0.0f, -1.0f}, {0.0f, -1.0f, 0.0f, -1.0f}}, detail);
    return m;
}

// A box whose edges and corners are cut by a bevel of `BEVEL` (a share of the side): each face is
// a grid through its bevel lines, and every grid point is pulled onto the rounded box.
MeshData RoundedBox() {
    constexpr float BEVEL = 0.14f;
    const float inner = 0.5f - BEVEL;
    const float stops[] = {-0.5f, -inner, inner, 0.5f};
    auto place = [&](const Vec3& p) {
        const Vec3 core = glm::clamp(p, Vec3(-inner), Vec3(inner));
        const Vec3 out = p - core;
        const float len = glm::length(out);
        const Vec3 n = len > 1e-6f ? out / len : Vec3(0.0f);
        return std::make_pair(core + n * BEVEL, n);
    };
    MeshData m;
    ForEachBoxFace([&](const Vec3& c, const Vec3&, const Vec3& u, const Vec3& v) {
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                Vec3 q[4];
                const float us[] = {stops[i], stops[i + 1], stops[i + 1], stops[i]};
                const float vs[] = {stops[j], stops[j], stops[j + 1], stops[j + 1]};
                Vec3 normal(0.0f);
                for (int k = 0; k < 4; ++k) {
                    const auto placed = place(c + u * us[k] + v * vs[k]);
                    q[k] = placed.first;
                    normal += placed.second;
                }
                AddQuad(m, q[0], q[1], q[2], q[3], glm::normalize(normal));
            }
    });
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
        case ShapeKind::RoundedBox: m = RoundedBox(); break;
        case ShapeKind::Cone: m = Cone(detail); break;
        case ShapeKind::Count: break;
    }
    SmoothNormals(m);
    return m;
}

}  // namespace App
