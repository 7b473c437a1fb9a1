/*
 * Checks how a Camera maps world points to pixels and pixels back to rays, how its view adapts to
 * the shape of the viewport, which camera counts as the main one, and that its stored
 * view-projection never goes stale. Pixels run from the top left with y downwards, so a point
 * higher in the view has a smaller y. The tests share a fixture whose camera stands unturned at
 * the origin and looks along +z; those that need another viewport or pose set it before projecting
 * anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/Camera.h"
#include "platform/Scene.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"
#include "platform/Canvas.h"

using namespace Platform;

namespace {

// A 4:3 viewport with its centre at (400, 300), the pixel that several tests expect for a point
// straight ahead.
const Vec2 VIEWPORT{800.0f, 600.0f};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera = scene.CreateObject("Main Camera")->AddComponent<Camera>();
        camera->SetViewportSize(VIEWPORT);
        camera->SetFieldOfView(60.0f);
    }
    Scene scene;
    Camera* camera = nullptr;
};

// At depth 10 the view reaches 10 * tan(30°) = 5.77 up and 5.77 * 16 / 9 = 10.26 sideways. The
// last case lies at half of both reaches for depth 5, so it lands 320 right of and 180 above the
// centre (640, 360), at (960, 180). Depth is measured along the view direction: the top edge point
// is 11.5 away in a straight line but has depth 10.
TEST_F(CameraTest, PointsLandWhereTheyShould) {
    // The wide screen the authored angle is framed for.
    camera->SetViewportSize({1280.0f, 720.0f});
    const float t = std::tan(30.0f * Math::DEG_TO_RAD);  // half the vertical view at depth 1
    const float aspect = 1280.0f / 720.0f;
    struct Case {
        const char* what;
        Vec3 world;
        Vec2 pixel;
        float depth;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 10}, {640, 360}, 10},
        {"top edge", {0, 10 * t, 10}, {640, 0}, 10},
        {"bottom edge", {0, -10 * t, 10}, {640, 720}, 10},
        {"right edge", {10 * t * aspect, 0, 10}, {1280, 360}, 10},
        {"left edge", {-10 * t * aspect, 0, 10}, {0, 360}, 10},
        {"halfway up and right, nearer", {2.5f * t * aspect, 2.5f * t, 5}, {960, 180}, 5},
    };
    for (const Case& c : cases) {
        const ScreenPoint p = camera->WorldToScreenPoint(c.world);
        EXPECT_NEAR(p.position.x, c.pixel.x, 0.05f) << c.what;
        EXPECT_NEAR(p.position.y, c.pixel.y, 0.05f) << c.what;
        EXPECT_NEAR(p.depth, c.depth, 1e-3f) << c.what;
        EXPECT_FALSE(p.behindCamera) << c.what;
    }
}

TEST_F(CameraTest, PortraitSpansTheAuthoredAngleAcrossTheWidth) {
    // Held upright, the phone must see as wide as it sees high when held sideways.
    camera->SetViewportSize({600.0f, 800.0f});
    // At 600 x 800 the 60° lie across the width, so 5.77 sideways at depth 10 meets the edge and
    // the height reaches 5.77 * 800 / 600 = 7.70. In a square viewport both directions have the
    // same angle, so the vertical one must be 60° again.
    const float t = std::tan(30.0f * Math::DEG_TO_RAD);
    EXPECT_NEAR(camera->WorldToScreenPoint({10 * t, 0, 10}).position.x, 600.0f, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint({-10 * t, 0, 10}).position.x, 0.0f, 0.05f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, 10 * t * 800.0f / 600.0f, 10}).position.y, 0.0f, 0.05f);
    camera->SetViewportSize({800.0f, 800.0f});
    EXPECT_NEAR(camera->VerticalFieldOfView(), 60.0f, 1e-4f);
}

TEST_F(CameraTest, NarrowerLandscapesKeepTheWideScreensWidth) {
    // A 4:3 tablet sees the lane's sides as far out as a 16:9 phone; between 4:3 and a square
    // the width narrows back to the authored angle, with no jump.
    const float t = std::tan(30.0f * Math::DEG_TO_RAD);
    // Half the width seen at depth 10 on a 16:9 screen, 10.26. To keep it at 1024 x 768 the
    // vertical half becomes 10.26 * 3 / 4 = 7.70, which opens the vertical angle from 60° to about
    // 75°.
    const float wide = 10 * t * 16.0f / 9.0f;
    for (const Vec2& viewport : {Vec2(1280, 720), Vec2(1024, 768), Vec2(1500, 1000)}) {
        camera->SetViewportSize(viewport);
        EXPECT_NEAR(camera->WorldToScreenPoint({wide, 0, 10}).position.x, viewport.x, 0.1f) << viewport.x;
    }
    // One pixel to either side of square, where the landscape and portrait rules meet: both must
    // give nearly the authored angle.
    camera->SetViewportSize({1001.0f, 1000.0f});
    EXPECT_NEAR(camera->VerticalFieldOfView(), 60.0f, 0.2f);
    camera->SetViewportSize({1000.0f, 1001.0f});
    EXPECT_NEAR(camera->VerticalFieldOfView(), 60.0f, 0.2f);
}

TEST_F(CameraTest, BehindTheCameraIsFlaggedAndFinite) {
    // The last point lies at depth 0, where a plain perspective divide would divide by zero. It
    // must count as behind and still give finite pixels.
    for (const Vec3& world : {Vec3(0, 0, -5), Vec3(3, 1, -0.5f), Vec3(1, 1, 0)}) {
        const ScreenPoint p = camera->WorldToScreenPoint(world);
        EXPECT_TRUE(p.behindCamera) << world.z;
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y)) << world.z;
    }
}

TEST_F(CameraTest, MovedAndTurnedCameraKeepsScreenDirections) {
    // Above and behind the origin, looking down at it, as the follow rig holds it.
    SceneObject& o = camera->Object();
    o.SetPosition({0.0f, 10.0f, -10.0f});
    // Computed from the position, so the move has to come first. The camera is 10 up and 10 back
    // and looks straight at the origin, which makes the depth there equal to the distance,
    // sqrt(200).
    o.SetRotation(Math::LookRotation(Vec3(0.0f) - o.Position()));
    const ScreenPoint centre = camera->WorldToScreenPoint(Vec3(0.0f));
    EXPECT_NEAR(centre.position.x, 400.0f, 0.05f);
    EXPECT_NEAR(centre.position.y, 300.0f, 0.05f);
    EXPECT_NEAR(centre.depth, std::sqrt(200.0f), 1e-3f);
    // World +x is screen right, world +z (away from the camera) is screen up.
    EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).position.x, 400.0f);
    EXPECT_LT(camera->WorldToScreenPoint({-1, 0, 0}).position.x, 400.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, 1}).position.y, 300.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 1, 0}).position.y, 300.0f);
}

TEST_F(CameraTest, RayThroughAPixelProjectsBackOntoIt) {
    SceneObject& o = camera->Object();
    o.SetPosition({2.0f, 8.0f, -6.0f});
    o.SetEulerAngles({40.0f, 15.0f, 0.0f});
    for (const Vec2& pixel : {Vec2(400, 300), Vec2(10, 20), Vec2(790, 580)}) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-4f);
        // The direction has unit length, so this point is 20 units along the ray; any point in
        // front of the camera on that ray should project to the same pixel.
        const ScreenPoint back = camera->WorldToScreenPoint(ray.origin + ray.direction * 20.0f);
        EXPECT_NEAR(back.position.x, pixel.x, 0.05f);
        EXPECT_NEAR(back.position.y, pixel.y, 0.05f);
    }
    const Ray centre = camera->ScreenPointToRay({400, 300});
    EXPECT_NEAR(glm::dot(centre.direction, o.Forward()), 1.0f, 1e-5f);
}

TEST_F(CameraTest, WorldAnchoredItemSitsOverItsObject) {
    SceneObject* root = scene.CreateObject("Canvas");
    // The reference resolution equals the viewport, so canvas units and pixels coincide and the
    // projected point can be compared with the rectangle directly.
    root->AddComponent<Canvas>()->SetReferenceResolution(VIEWPORT);
    UiRect* item = scene.CreateObject("item", root)->AddComponent<UiRect>();
    item->SetSizeDelta({80.0f, 40.0f});
    item->SetScreenPosition(camera->WorldToScreenPoint({0.0f, 0.0f, 10.0f}).position);
    UiLayout::Apply(scene, VIEWPORT);
    EXPECT_NEAR(item->Rect().Center().x, 400.0f, 0.05f);
    EXPECT_NEAR(item->Rect().Center().y, 300.0f, 0.05f);
}

// The tag outranks the camera made first, but only while its object is active; after that the
// untagged camera is chosen again. Disabling that component as well leaves no candidate, and the
// result is null.
TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    Camera* other = scene.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene), camera);
    other->Object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(scene), other);
    other->Object().SetActive(false);
    EXPECT_EQ(Camera::Main(scene), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(scene), nullptr);
}

// The kept view-projection follows every change that makes it: it is always the one made afresh.
TEST_F(CameraTest, TheKeptViewProjectionFollowsEveryChange) {
    SceneObject* rig = scene.CreateObject("Rig");
    camera->Object().SetParent(rig, false);
    // Compares exactly, without a tolerance, because the stored matrix should come from the same
    // product of the same inputs. glm indexes the column first, hence [c][r].
    const auto expectFresh = [&](const char* after) {
        const Mat4 fresh = camera->ProjectionMatrix() * camera->ViewMatrix();
        const Mat4 kept = camera->ViewProjectionMatrix();
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_EQ(kept[c][r], fresh[c][r]) << after << " [" << c << "][" << r << "]";
    };
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up on one camera, each applied on top of those before it. The first changes
    // nothing and checks that a repeated read still agrees.
    const std::vector<Case> cases = {
        {"nothing", [] {}},
        {"moving the camera", [&] { camera->Object().SetPosition({1.0f, 5.0f, -3.0f}); }},
        {"turning it", [&] { camera->Object().SetEulerAngles({30.0f, 10.0f, 0.0f}); }},
        {"moving its parent", [&] { rig->SetPosition({0.0f, 2.0f, 0.0f}); }},
        {"another angle of view", [&] { camera->SetFieldOfView(45.0f); }},
        {"other clip planes", [&] { camera->SetClipPlanes(1.0f, 50.0f); }},
        {"another viewport", [&] { camera->SetViewportSize({600.0f, 900.0f}); }},
    };
    for (const Case& c : cases) {
        // Without this read there might be no earlier matrix stored, and a missed update could not
        // show.
        camera->ViewProjectionMatrix();  // kept before the change
        c.change();
        expectFresh(c.what);
    }
}

// A zero width has no usable aspect ratio, the tangent of half of 180° has no finite value, and a
// near plane of 5 lies beyond a far plane of 1. Each call must leave the earlier setting as it
// was.
TEST_F(CameraTest, InvalidSettingsAreIgnored) {
    camera->SetViewportSize({0.0f, 600.0f});
    camera->SetFieldOfView(180.0f);
    camera->SetClipPlanes(5.0f, 1.0f);
    EXPECT_EQ(camera->ViewportSize(), VIEWPORT);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), 60.0f);
    EXPECT_LT(camera->NearClip(), camera->FarClip());
}

}  // namespace
