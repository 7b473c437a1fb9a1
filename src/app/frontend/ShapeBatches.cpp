#include "app/frontend/ShapeBatches.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/ParticleSprites.h"
#include "app/frontend/ShapeMesh.h"

namespace App {

namespace {
// Only shapes this solid throw a shadow.
constexpr float SHADOW_ALPHA = 0.5f;

// The radius of a sphere round each unit mesh (see ShapeKind for their sizes).
float UnitRadius(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Box:
        case ShapeKind::RoundedBox:
        case ShapeKind::Sphere: return 0.87f;
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
        case ShapeKind::Cone: return 1.12f;
        case ShapeKind::Plane: return 7.08f;
        case ShapeKind::Count: break;
    }
    return 1.0f;
}

// The six planes of a view-projection's frustum (GL clip space), each as (normal, distance):
// a point p is inside when dot(n, p) + d >= 0 for all of them.
struct Frustum {
    Platform::Vec4 planes[6];
    explicit Frustum(const Mat4& m) {
        const Mat4 t = glm::transpose(m);
        for (int i = 0; i < 3; ++i) {
            planes[2 * i] = t[3] + t[i];
            planes[2 * i + 1] = t[3] - t[i];
        }
        for (Platform::Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
    }
    bool Sees(const Vec3& centre, float radius) const {
        for (const Platform::Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
        return true;
    }
};

// The item's bounding sphere: its centre and the unit mesh's radius times its largest axis.
bool Within(const Frustum& f, const ShapeItem& s) {
    const float axis = std::max({glm::length(Vec3(s.model[0])), glm::length(Vec3(s.model[1])), glm::length(Vec3(s.model[2]))});
    return f.Sees(Vec3(s.model[3]), axis * UnitRadius(s.kind));
}

// Sorts a pass's items by kind (keeping their order within a kind) and cuts it into runs.
void RunsByKind(const DrawList& list, ShapePass& pass) {
    std::stable_sort(pass.items.begin(), pass.items.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return list.shapes[a].kind < list.shapes[b].kind; });
}

// Consecutive items of one kind become one run.
void CutRuns(const DrawList& list, ShapePass& pass) {
    for (std::uint32_t i = 0; i < pass.items.size(); ++i) {
        const ShapeKind kind = list.shapes[pass.items[i]].kind;
        if (pass.runs.empty() || pass.runs.back().kind != kind) pass.runs.push_back({kind, i, 0});
        ++pass.runs.back().count;
    }
}
}  // namespace

void ShapeBatches::Build(const DrawList& list) {
    for (ShapePass* p : {&shadow, &solid, &outlinedSolid, &outlines, &seeThrough}) p->Clear();
    const Frustum eye(list.camera.projection * list.camera.view);
    const Frustum sun(LightViewProjection(list.lighting));
    for (std::uint32_t i = 0; i < list.shapes.size(); ++i) {
        const ShapeItem& s = list.shapes[i];
        if (static_cast<int>(s.kind) < 0 || s.kind >= ShapeKind::Count || s.color.a <= 0.0f) continue;
        if (s.castsShadow && s.kind != ShapeKind::Plane && s.color.a > SHADOW_ALPHA && Within(sun, s))
            shadow.items.push_back(i);
        if (!Within(eye, s)) continue;
        if (s.color.a < 1.0f) {
            seeThrough.items.push_back(i);
            continue;
        }
        (s.outlined ? outlinedSolid : solid).items.push_back(i);
        if (s.outlined) outlines.items.push_back(i);
    }
    for (ShapePass* p : {&shadow, &solid, &outlinedSolid, &outlines}) {
        RunsByKind(list, *p);
        CutRuns(list, *p);
    }
    // Far to near, so each blends over what lies behind it; a run only where kinds follow on.
    const Vec3 from = list.camera.position;
    std::sort(seeThrough.items.begin(), seeThrough.items.end(), [&](std::uint32_t a, std::uint32_t b) {
        return glm::length(Vec3(list.shapes[a].model[3]) - from) > glm::length(Vec3(list.shapes[b].model[3]) - from);
    });
    CutRuns(list, seeThrough);
}

Mat4 LightViewProjection(const Lighting& lighting) {
    const float radius = std::max(lighting.shadowRadius, 1.0f);
    Vec3 toward = glm::length(lighting.towardSun) > 1e-6f ? glm::normalize(lighting.towardSun) : Vec3(0, 1, 0);
    const Vec3 up = std::abs(toward.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const Mat4 view = glm::lookAtRH(lighting.shadowFocus + toward * radius * 3.0f, lighting.shadowFocus, up);
    const Mat4 projection = glm::orthoRH_NO(-radius, radius, -radius, radius, 0.1f, radius * 6.0f);
    return projection * view;
}

const std::array<long long, static_cast<int>(ShapeKind::Count)>& ShapeTriangles() {
    static const auto counts = [] {
        std::array<long long, static_cast<int>(ShapeKind::Count)> c{};
        for (int k = 0; k < static_cast<int>(ShapeKind::Count); ++k)
            c[k] = static_cast<long long>(BuildShapeMesh(static_cast<ShapeKind>(k), SHAPE_DETAIL).indices.size() / 3);
        return c;
    }();
    return counts;
}

FrameCost ShapeCost(const ShapeBatches& batches) {
    FrameCost cost;
    const auto& triangles = ShapeTriangles();
    for (const ShapePass* p :
         {&batches.shadow, &batches.solid, &batches.outlinedSolid, &batches.outlines, &batches.seeThrough})
        for (const ShapeRun& run : p->runs) {
            ++cost.drawCalls;
            cost.triangles += triangles[static_cast<int>(run.kind)] * run.count;
        }
    return cost;
}

FrameCost EstimateFrameCost(const DrawList& list, const ShapeBatches& batches) {
    FrameCost cost = ShapeCost(batches);
    std::vector<Sprite> sprites;
    for (const ParticleItem& item : list.particles) AppendSprites(item, sprites);
    if (!sprites.empty()) {
        ++cost.drawCalls;
        cost.triangles += 2 * static_cast<long long>(sprites.size());
    }
    long long quads = 0;
    for (const UiItem& item : list.ui) quads += item.kind == UiItem::Kind::Text ? static_cast<long long>(item.text.size()) : 1;
    if (quads > 0) {
        ++cost.drawCalls;
        cost.triangles += 2 * quads;
    }
    return cost;
}

}  // namespace App
