#pragma once
// How a draw list's shapes go to the GPU: each pass (shadow depth, solid, solid with an outline
// to come, the outlines, the see-through shapes) as runs of one mesh, each run one instanced draw.
// The renderer draws from it; the budget test counts from it, so both see the same frame.
#include <array>
#include <cstdint>
#include <vector>

#include "app/frontend/DrawList.h"

namespace App {

/// Segments around the renderer's round meshes: few, for the faceted low-poly look and a phone's
/// triangle budget.
constexpr int SHAPE_DETAIL = 12;

struct ShapeRun {
    ShapeKind kind = ShapeKind::Box;
    /// Range in the pass's item list.
    std::uint32_t first = 0, count = 0;
};

struct ShapePass {
    /// Indices into DrawList::shapes, grouped into runs of one kind.
    std::vector<std::uint32_t> items;
    std::vector<ShapeRun> runs;
    void Clear() {
        items.clear();
        runs.clear();
    }
};

struct ShapeBatches {
    ShapePass shadow, solid, outlinedSolid, outlines, seeThrough;

    /// Fills every pass from `list` (the see-through shapes far to near, the rest by kind),
    /// leaving out what the camera cannot see and, from the shadow pass, what lies outside the
    /// shadow map's box.
    void Build(const DrawList& list);
};

/// The sun's view and projection for the shadow map: a box of the lighting's shadow radius
/// around its focus, seen from the sun.
Mat4 LightViewProjection(const Lighting& lighting);

/// What a frame costs the GPU.
struct FrameCost {
    int drawCalls = 0;
    long long triangles = 0;
};

/// Triangles of each unit mesh as the renderer builds them.
const std::array<long long, static_cast<int>(ShapeKind::Count)>& ShapeTriangles();

/// The shapes' part of a frame's cost: one draw per run, the runs' triangles.
FrameCost ShapeCost(const ShapeBatches& batches);

/// A whole frame's cost as the renderer draws it: the shapes, the particle sprites in one draw,
/// the 2D layer in one draw (two triangles per shape, and per character of text at most).
FrameCost EstimateFrameCost(const DrawList& list, const ShapeBatches& batches);

}  // namespace App
