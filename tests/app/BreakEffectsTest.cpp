#include "app/frontend/SceneDrawer.h"

#include <gtest/gtest.h>

#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Services.h"

using namespace App;
using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SHATTER_SECONDS = 1.5f;
const Color WALL{0.85f, 0.5f, 0.17f, 1.0f};

// A wall 8 m long, 2 m high and half a metre thick standing on the ground, marked to shatter.
class BreakEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::InstallForTests();
        wall = scene.CreateObject("Barrier");
        wall->SetPosition({0, 1, 0});
        auto* renderer = wall->AddComponent<MeshRenderer>();
        renderer->SetSize({8, 2, 0.5f});
        Material m;
        m.SetColor("_Color", WALL);
        m.SetFloat(BreakEffects::SHATTER, SHATTER_SECONDS);
        renderer->SetMaterial(m);
    }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) {
            scene.Tick(FRAME);
            drawer.Build(scene, {1280, 720}, list);
        }
    }
    std::vector<ShapeItem> Walls() const {
        std::vector<ShapeItem> out;
        for (const ShapeItem& s : list.shapes)
            if (s.color.r == WALL.r && s.color.g == WALL.g) out.push_back(s);
        return out;
    }
    Scene scene;
    SceneObject* wall = nullptr;
    SceneDrawer drawer;
    DrawList list;
};

}  // namespace

// Growing or standing, the wall is drawn whole; scaled down it breaks into chunks that fly up,
// come down on its ground, fade and go, and they outlive the wall's own object.
TEST_F(BreakEffectsTest, AShrinkingWallBreaksIntoChunksThatFallAndFade) {
    wall->SetLocalScale(Vec3(0.5f));
    Frames(0.1f);
    wall->SetLocalScale(Vec3(1.0f));  // growing in is no break
    Frames(0.1f);
    ASSERT_EQ(Walls().size(), 1u);
    wall->SetLocalScale(Vec3(0.8f));
    Frames(0.2f);
    const std::vector<ShapeItem> flying = Walls();
    ASSERT_GT(flying.size(), 8u);
    float highest = 0.0f;
    for (const ShapeItem& c : flying) highest = std::max(highest, c.model[3].y);
    EXPECT_GT(highest, 2.0f);  // thrown above the wall's top
    scene.Destroy(wall);
    Frames(1.1f);
    const std::vector<ShapeItem> lying = Walls();
    ASSERT_EQ(lying.size(), flying.size());
    for (const ShapeItem& c : lying) {
        EXPECT_LT(c.model[3].y, 0.5f);  // back on the ground
        EXPECT_GE(c.model[3].y, 0.0f);  // never under it
        EXPECT_LT(c.color.a, 1.0f);     // fading
    }
    Frames(SHATTER_SECONDS);
    EXPECT_TRUE(Walls().empty());
}
