#include "app/frontend/SceneDrawer.h"

#include <gtest/gtest.h>

#include "app/frontend/SceneInput.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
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
