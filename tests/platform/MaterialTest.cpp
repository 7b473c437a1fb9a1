/*
 * Checks materials as sets of named colours and floats, and the renderers that each keep a copy of
 * their own. A lookup of a missing name gives the caller's fallback, and changing one renderer's
 * material must leave the source material and other renderers alone.
 */
#include <gtest/gtest.h>

#include "platform/MeshRenderer.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

TEST(MaterialTest, NamedPropertiesWithFallbacks) {
    Material m(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(m.MainColor(), (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    // The main colour is the property "_Color" under another name.
    EXPECT_EQ(m.GetColor("_Color"), m.MainColor());
    EXPECT_FALSE(m.HasColor("_OutlineColor"));
    EXPECT_EQ(m.GetColor("_OutlineColor", Color{}), Color{});
    // A missing float reads as 0 when no fallback is given; HasFloat tells that apart from a
    // stored 0.
    EXPECT_EQ(m.GetFloat("_Outline"), 0.0f);
    EXPECT_EQ(m.GetFloat("_Outline", 0.5f), 0.5f);
    m.SetFloat("_Outline", 0.02f);
    m.SetColor("_OutlineColor", Color{1.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(m.HasFloat("_Outline"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Outline"), 0.02f);
    EXPECT_EQ(m.GetColor("_OutlineColor").b, 0.0f);
    // Colours and floats are separate namespaces.
    EXPECT_FALSE(m.HasFloat("_OutlineColor"));
    EXPECT_EQ(Material().MainColor(), Color{});
}

TEST(MaterialTest, EachRendererOwnsItsMaterial) {
    Scene scene;
    Material shared(Color{0.2f, 0.2f, 0.2f, 1.0f});
    auto* a = scene.CreateObject("barrel A")->AddComponent<MeshRenderer>();
    auto* b = scene.CreateObject("barrel B")->AddComponent<MeshRenderer>();
    a->SetMaterial(shared);
    b->SetMaterial(shared);
    // Changes the material through the reference the renderer returns; if the two shared one, b
    // would show the outline and the red.
    a->GetMaterial().SetFloat("_Outline", 0.05f);
    a->GetMaterial().SetMainColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(b->GetMaterial().HasFloat("_Outline"));
    EXPECT_EQ(b->GetMaterial().MainColor(), shared.MainColor());
    EXPECT_FALSE(shared.HasFloat("_Outline"));
}

TEST(MaterialTest, ShapeMatrixAppliesOffsetThenSize) {
    Scene scene;
    auto* r = scene.CreateObject("wall")->AddComponent<MeshRenderer>();
    EXPECT_EQ(r->Shape(), MeshShape::Box);
    r->SetShape(MeshShape::Capsule);
    r->SetSize(Vec3(1.0f, 2.0f, 1.0f));
    r->SetOffset(Vec3(0.0f, 1.0f, 0.0f));
    // The top of the unit shape is at y = 0.5: scaled by 2 it is at 1, and the offset lifts it to
    // 2. Moving before scaling would give (0.5 + 1) * 2 = 3.
    const Vec4 top = r->ShapeMatrix() * Vec4(0.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(top.y, 2.0f);  // a 2 m capsule standing on the origin
}

}  // namespace
