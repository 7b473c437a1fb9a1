#include "app/frontend/ShapeBatches.h"

#include <algorithm>

#include "app/frontend/ParticleSprites.h"
#include "app/frontend/ShapeMesh.h"

namespace App {

namespace {
// Only shapes this solid throw a shadow.
constexpr float SHADOW_ALPHA = 0.5f;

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
    for (std::uint32_t i = 0; i < list.shapes.size(); ++i) {
        const ShapeItem& s = list.shapes[i];
        if (static_cast<int>(s.kind) < 0 || s.kind >= ShapeKind::Count || s.color.a <= 0.0f) continue;
        if (s.castsShadow && s.kind != ShapeKind::Plane && s.color.a > SHADOW_ALPHA) shadow.items.push_back(i);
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
    const Vec3 eye = list.camera.position;
    std::sort(seeThrough.items.begin(), seeThrough.items.end(), [&](std::uint32_t a, std::uint32_t b) {
        return glm::length(Vec3(list.shapes[a].model[3]) - eye) > glm::length(Vec3(list.shapes[b].model[3]) - eye);
    });
    CutRuns(list, seeThrough);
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
