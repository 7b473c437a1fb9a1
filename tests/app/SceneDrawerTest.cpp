#include "app/frontend/SceneDrawer.h"

#include <gtest/gtest.h>

#include "app/frontend/SceneInput.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/MeshRenderer.h"
#include "platform/PanelGroup.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

using namespace App;
using namespace Platform;

namespace {
// A canvas at 1:1 scale with a half-faded panel holding a round image and a label.
class SceneDrawerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::InstallForTests();
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
        panel = scene.CreateObject("Panel", canvas);
        panel->AddComponent<PanelGroup>()->SetOpacity(0.5f);
        SceneObject* badge = scene.CreateObject("Badge", panel);
        auto* rect = badge->AddComponent<UiRect>();
        rect->SetSizeDelta({100, 60});
        image = badge->AddComponent<Image>();
        image->SetPicture("Circle");
        image->SetColor({1, 0, 0, 1});
        image->SetFillAmount(0.25f);
        image->SetFillMethod(Platform::FillMethod::Radial);
        SceneObject* caption = scene.CreateObject("Caption", panel);
        caption->AddComponent<UiRect>()->SetSizeDelta({200, 40});
        text = caption->AddComponent<Text>();
        text->SetString("Coins 12");
        text->SetFontSize(30);
        text->SetAlignment(TextAlignment::BottomRight);
        stick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        stick->SetRadius(100);
    }
    Scene scene;
    SceneObject* panel = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Joystick* stick = nullptr;
    SceneDrawer drawer;
    DrawList list;
    const Vec2 screen{1280, 720};
};
}  // namespace

TEST_F(SceneDrawerTest, WidgetsBecomeShapesAndTextFadedByTheirPanels) {
    drawer.Build(scene, screen, list);
    ASSERT_EQ(list.ui.size(), 2u);
    const UiItem& badge = list.ui[0];
    EXPECT_EQ(badge.kind, UiItem::Kind::Shape);
    EXPECT_FLOAT_EQ(badge.rect.width, 100.0f);
    EXPECT_FLOAT_EQ(badge.rect.x, 590.0f);
    EXPECT_FLOAT_EQ(badge.cornerRadius, 30.0f);  // a disc: half the shorter side
    EXPECT_FLOAT_EQ(badge.color.a, 0.5f);
    EXPECT_EQ(badge.fillMethod, App::FillMethod::Radial360);
    EXPECT_FLOAT_EQ(badge.fillAmount, 0.25f);
    const UiItem& caption = list.ui[1];
    EXPECT_EQ(caption.kind, UiItem::Kind::Text);
    EXPECT_EQ(caption.text, "Coins 12");
    EXPECT_FLOAT_EQ(caption.fontSize, 30.0f);
    EXPECT_EQ(caption.horizontal, HorizontalAlign::Right);
    EXPECT_EQ(caption.vertical, VerticalAlign::Bottom);
    EXPECT_FLOAT_EQ(caption.color.a, 0.5f);
}

// What reaches the screen is the authored colour times the tint (and the panel's opacity): a
// white tint draws the authored red, a grey one a darker red, never a white or grey bar.
TEST_F(SceneDrawerTest, AnImageIsDrawnInItsAuthoredColourTimesItsTint) {
    struct Case {
        Color tint;
        Color drawn;
    };
    const Case cases[] = {
        {{1, 1, 1, 1}, {1, 0, 0, 0.5f}},
        {{0.5f, 0.5f, 0.5f, 1}, {0.5f, 0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        image->SetTint(c.tint);
        drawer.Build(scene, screen, list);
        ASSERT_EQ(list.ui.size(), 2u);
        EXPECT_EQ(list.ui[0].color, c.drawn);
    }
}

TEST_F(SceneDrawerTest, HiddenPanelsDrawNothingAndAScaledCanvasScalesText) {
    panel->GetComponent<PanelGroup>()->SetOpacity(0.0f);
    drawer.Build(scene, screen, list);
    EXPECT_TRUE(list.ui.empty());
    panel->GetComponent<PanelGroup>()->SetOpacity(1.0f);
    drawer.Build(scene, screen * 2.0f, list);  // a screen twice the reference size
    ASSERT_EQ(list.ui.size(), 2u);
    EXPECT_FLOAT_EQ(list.ui[1].fontSize, 60.0f);
}

TEST_F(SceneDrawerTest, TheJoystickIsDrawnOnlyWhileHeldAndThePointerFallsToIt) {
    SceneInput input(scene);
    input.SetScreenSize(screen);
    drawer.Build(scene, screen, list);
    const std::size_t widgets = list.ui.size();
    input.PointerDown({100, 600});  // nothing of the panel there: the stick takes it
    input.PointerMove({100, 500});
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(stick->Direction().z, 1.0f, 1e-5f);
    drawer.Build(scene, screen, list);
    ASSERT_EQ(list.ui.size(), widgets + 2);
    const UiItem& ring = list.ui[widgets];
    EXPECT_FLOAT_EQ(ring.rect.x + ring.rect.width * 0.5f, 100.0f);
    EXPECT_FLOAT_EQ(ring.rect.width, 200.0f);
    EXPECT_GT(ring.ringWidth, 0.0f);
    input.PointerUp({100, 500});
    drawer.Build(scene, screen, list);
    EXPECT_EQ(list.ui.size(), widgets);
}

TEST_F(SceneDrawerTest, APressOnAWidgetNeverMovesTheStick) {
    SceneInput input(scene);
    input.SetScreenSize(screen);
    input.PointerDown({640, 360});  // on the badge
    input.PointerMove({640, 200});
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), Vec3(0.0f));
}

TEST_F(SceneDrawerTest, HeldKeysMoveTheStickAndASceneWithoutOneIgnoresThem) {
    SceneInput input(scene);
    input.SetHeldKeys({true, false, false, true});
    EXPECT_NEAR(glm::length(stick->Direction()), 1.0f, 1e-5f);
    EXPECT_GT(stick->Direction().x, 0.0f);
    Scene empty;
    SceneInput none(empty);
    none.SetHeldKeys({true, false, false, false});
    none.PointerDown({10, 10});
    none.PointerUp({10, 10});
}

TEST_F(SceneDrawerTest, TheMainCameraGivesTheViewAndTheShadowFocus) {
    SceneObject* eye = scene.CreateObject("Main Camera");
    eye->SetTag("MainCamera");
    eye->SetPosition({0, 10, -10});
    eye->SetRotation(Math::LookRotation(Vec3(0, -10, 10)));
    auto* camera = eye->AddComponent<Camera>();
    drawer.Build(scene, {720, 1280}, list);  // portrait
    EXPECT_EQ(camera->ViewportSize(), Vec2(720, 1280));
    EXPECT_EQ(list.camera.position, Vec3(0, 10, -10));
    EXPECT_NEAR(list.lighting.shadowFocus.y, 0.0f, 1e-4f);
    EXPECT_NEAR(list.lighting.shadowFocus.z, 0.0f, 1e-4f);
    const Vec4 clip = list.camera.projection * list.camera.view * Vec4(0, 0, 0, 1);
    EXPECT_NEAR(clip.x / clip.w, 0.0f, 1e-4f);  // the looked-at point is in the middle
    EXPECT_NEAR(clip.y / clip.w, 0.0f, 1e-4f);
}

// A mesh renderer's size is metres whatever the unit mesh is: the point at the top of a 3 m
// capsule on a 2x-scaled object lands 6 m up, a 1 m plane ends at half a metre.
TEST(SceneDrawerShapes, MeshRenderersBecomeShapesOfTheirSizeColourAndOutline) {
    Services::InstallForTests();
    Scene scene;
    struct Row {
        MeshShape shape;
        ShapeKind kind;
        Vec3 size;
        Vec3 unitPoint;  // a point on the renderer's unit mesh
        Vec3 world;      // where it must land, object at (1, 0, 0) scaled 2
    };
    const Row rows[] = {
        {MeshShape::Box, ShapeKind::Box, {1, 1, 1}, {0.5f, 0.5f, 0.5f}, {2, 1, 1}},
        {MeshShape::Sphere, ShapeKind::Sphere, {2, 2, 2}, {0, 0.5f, 0}, {1, 2, 0}},
        {MeshShape::Capsule, ShapeKind::Capsule, {1, 3, 1}, {0, 1, 0}, {1, 3, 0}},
        {MeshShape::Cylinder, ShapeKind::Cylinder, {1, 1, 1}, {0.5f, 1, 0}, {2, 1, 0}},
        {MeshShape::Plane, ShapeKind::Plane, {1, 1, 1}, {5, 0, 5}, {2, 0, 1}},
    };
    for (const Row& row : rows) {
        SceneObject* o = scene.CreateObject("Shape");
        o->SetPosition({1, 0, 0});
        o->SetLocalScale(Vec3(2.0f));
        auto* renderer = o->AddComponent<MeshRenderer>();
        renderer->SetShape(row.shape);
        renderer->SetSize(row.size);
    }
    SceneObject* plain = scene.CreateObject("Plain");
    auto* lit = plain->AddComponent<MeshRenderer>();
    lit->GetMaterial().SetMainColor({0.2f, 0.4f, 0.6f, 1});
    lit->GetMaterial().SetColor("_OutlineColor", {1, 1, 0, 1});  // a colour alone does not outline
    SceneObject* marked = scene.CreateObject("Marked");
    auto* outlined = marked->AddComponent<MeshRenderer>();
    outlined->GetMaterial().SetFloat("_Outline", 0.5f);
    SceneObject* hidden = scene.CreateObject("Hidden");
    hidden->AddComponent<MeshRenderer>();
    hidden->SetActive(false);

    DrawList list;
    SceneDrawer().Build(scene, {1280, 720}, list);
    ASSERT_EQ(list.shapes.size(), std::size(rows) + 2);
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ShapeItem& item = list.shapes[i];
        EXPECT_EQ(item.kind, rows[i].kind) << i;
        const Vec3 p = Vec3(item.model * Vec4(rows[i].unitPoint, 1.0f));
        EXPECT_NEAR(glm::length(p - rows[i].world), 0.0f, 1e-4f) << i;
        EXPECT_FALSE(item.outlined) << i;
    }
    const ShapeItem& plainItem = list.shapes[std::size(rows)];
    EXPECT_EQ(plainItem.color, (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FALSE(plainItem.outlined);
    const ShapeItem& markedItem = list.shapes[std::size(rows) + 1];
    EXPECT_TRUE(markedItem.outlined);
    EXPECT_EQ(markedItem.outlineColor, (Color{0, 0, 0, 1}));  // no colour named: black
    EXPECT_EQ(markedItem.color, Color{});                     // no main colour: white
}

// The activation item names the turret type on offer by its icon: the two types must read apart
// (a crosshair's open ring against a solid shell), every part stays inside the image and fades
// with it, and a name the front end does not know still draws its one rectangle.
TEST_F(SceneDrawerTest, TurretIconsAreDrawnFromShapesThatTellTheTypesApart) {
    image->SetFillAmount(1.0f);
    image->SetColor({1, 1, 0.5f, 1});
    struct Case {
        const char* picture;
        bool hasRing, hasDisc;
    };
    const Case cases[] = {{"gun", true, true}, {"cannon", false, true}, {"VibrationOn", true, false},
                          {"VibrationOff", true, false}};
    std::vector<std::size_t> counts;
    for (const Case& c : cases) {
        image->SetPicture(c.picture);
        drawer.Build(scene, screen, list);
        std::vector<UiItem> shapes;
        for (const UiItem& item : list.ui)
            if (item.kind == UiItem::Kind::Shape) shapes.push_back(item);
        ASSERT_GT(shapes.size(), 1u) << c.picture;
        counts.push_back(shapes.size());
        bool ring = false, disc = false;
        for (const UiItem& s : shapes) {
            // Inside the 60 x 60 square centred in the 100 x 60 image at (590, 330).
            EXPECT_GE(s.rect.x, 610.0f - 0.01f) << c.picture;
            EXPECT_LE(s.rect.x + s.rect.width, 670.0f + 0.01f) << c.picture;
            EXPECT_GE(s.rect.y, 330.0f - 0.01f) << c.picture;
            EXPECT_LE(s.rect.y + s.rect.height, 390.0f + 0.01f) << c.picture;
            EXPECT_LE(s.color.a, 0.5f + 1e-6f) << c.picture << ": fades with its panel";
            const bool round = s.cornerRadius * 2.0f >= std::min(s.rect.width, s.rect.height) - 0.01f;
            const bool big = std::max(s.rect.width, s.rect.height) > 30.0f;
            ring = ring || (s.ringWidth > 0.0f && big);
            disc = disc || (round && s.ringWidth == 0.0f && s.rect.width >= 8.0f && s.rect.width == s.rect.height);
        }
        EXPECT_EQ(ring, c.hasRing) << c.picture;
        if (c.hasDisc) {
            EXPECT_TRUE(disc) << c.picture;
        }
    }
    EXPECT_NE(counts[0], counts[1]) << "gun and cannon differ in their parts";
    image->SetPicture("Ammo Box");
    drawer.Build(scene, screen, list);
    EXPECT_EQ(list.ui.size(), 2u) << "an unknown picture is one rectangle beside the caption";
}
