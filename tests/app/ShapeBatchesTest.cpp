#include "app/frontend/ShapeBatches.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace App;

namespace {

// A camera at (0, 10, -10) looking at the origin, and the sun's box round the origin.
DrawList Scene() {
    DrawList list;
    list.camera.position = {0.0f, 10.0f, -10.0f};
    list.camera.view = glm::lookAtLH(list.camera.position, Vec3(0.0f), Vec3(0, 1, 0));
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(55.0f), 16.0f / 9.0f, 0.3f, 1000.0f);
    list.lighting.shadowFocus = Vec3(0.0f);
    list.lighting.shadowRadius = 20.0f;
    return list;
}

ShapeItem At(ShapeKind kind, const Vec3& p, float alpha = 1.0f, bool outlined = false) {
    ShapeItem s;
    s.kind = kind;
    s.model = glm::translate(Mat4(1.0f), p);
    s.color.a = alpha;
    s.outlined = outlined;
    return s;
}

std::size_t Count(const ShapePass& pass) { return pass.items.size(); }

}  // namespace

// Each shape lands in the passes it needs: seen or not, in the sun's box or not, solid, outlined
// or see-through.
TEST(ShapeBatches, EachShapeGoesToThePassesItNeeds) {
    struct Case {
        const char* what;
        ShapeItem item;
        std::size_t shadow, solid, outlined, outlines, seeThrough;
    };
    const Case cases[] = {
        {"a plain box in view", At(ShapeKind::Box, {0, 0, 5}), 1, 1, 0, 0, 0},
        {"an outlined box in view", At(ShapeKind::Box, {0, 0, 5}, 1.0f, true), 1, 0, 1, 1, 0},
        {"a see-through sphere in view", At(ShapeKind::Sphere, {0, 0, 5}, 0.5f), 0, 0, 0, 0, 1},
        {"a box behind the camera, in the sun's box", At(ShapeKind::Box, {0, 0, -15}), 1, 0, 0, 0, 0},
        {"a box far beside the lane: neither seen nor shading", At(ShapeKind::Box, {200, 0, 5}), 0, 0, 0, 0, 0},
        {"a plane casts no shadow", At(ShapeKind::Plane, {0, 0, 5}), 0, 1, 0, 0, 0},
        {"an invisible shape goes nowhere", At(ShapeKind::Box, {0, 0, 5}, 0.0f), 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DrawList list = Scene();
        list.shapes.push_back(c.item);
        ShapeBatches batches;
        batches.Build(list);
        EXPECT_EQ(Count(batches.shadow), c.shadow) << c.what;
        EXPECT_EQ(Count(batches.solid), c.solid) << c.what;
        EXPECT_EQ(Count(batches.outlinedSolid), c.outlined) << c.what;
        EXPECT_EQ(Count(batches.outlines), c.outlines) << c.what;
        EXPECT_EQ(Count(batches.seeThrough), c.seeThrough) << c.what;
    }
}

// One draw per kind in a pass, whatever the order the shapes came in; see-through shapes far to
// near, a run only where kinds follow on.
TEST(ShapeBatches, RunsGroupKindsAndSeeThroughShapesGoFarToNear) {
    DrawList list = Scene();
    for (int i = 0; i < 6; ++i) list.shapes.push_back(At(i % 2 ? ShapeKind::Box : ShapeKind::Sphere, {0, 0, float(i)}));
    list.shapes.push_back(At(ShapeKind::Box, {0, 0, 2}, 0.5f));
    list.shapes.push_back(At(ShapeKind::Box, {0, 0, 8}, 0.5f));
    list.shapes.push_back(At(ShapeKind::Sphere, {0, 0, 4}, 0.5f));
    ShapeBatches batches;
    batches.Build(list);
    ASSERT_EQ(batches.solid.runs.size(), 2u);
    EXPECT_EQ(batches.solid.runs[0].count + batches.solid.runs[1].count, 6u);
    ASSERT_EQ(batches.seeThrough.items.size(), 3u);
    EXPECT_EQ(batches.seeThrough.items[0], 7u);  // z 8, the farthest
    EXPECT_EQ(batches.seeThrough.items[1], 8u);
    EXPECT_EQ(batches.seeThrough.items[2], 6u);
    EXPECT_EQ(batches.seeThrough.runs.size(), 3u);  // box, sphere, box
    const FrameCost cost = ShapeCost(batches);
    EXPECT_EQ(cost.drawCalls, 2 + 2 + 3);  // shadow and solid by kind, three see-through runs
    EXPECT_EQ(cost.triangles, 3 * (ShapeTriangles()[0] + ShapeTriangles()[1]) * 2 +
                                  2 * ShapeTriangles()[0] + ShapeTriangles()[1]);
}
