/*
 * Fills a scene by hand with a small walled yard, a player steered by an on-screen joystick, a
 * camera rig that follows the player, and a panel with a click-counting button. Three helpers make
 * the repeated kinds of object: shapes, anchored widgets and text that fills its parent. The build
 * order matters where one part takes a pointer to another: the joystick exists before the walker,
 * the player before the rig, and the caption before its counter.
 */
#include "app/frontend/DemoScene.h"

#include "app/frontend/ClickCounter.h"
#include "app/frontend/DemoWalker.h"
#include "app/frontend/ShapeView.h"
#include "platform/Camera.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Canvas.h"
#include "platform/FollowCameraRig.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/PanelGroup.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

namespace App {

namespace {
using namespace Platform;

SceneObject* Shape(Scene& scene, const char* name, ShapeKind kind, const Vec3& position, const Vec3& scale,
                   const Color& color, SceneObject* parent = nullptr) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLocalPosition(position);
    o->SetLocalScale(scale);
    // Only boxes without a parent get a collider: the walls and the crate do, while the player's
    // visor, a child, adds none to the controller's own shape.
    if (kind == ShapeKind::Box && !parent) o->AddComponent<BoxCollider>();  // unit box, scaled with the object
    auto* view = o->AddComponent<ShapeView>();
    view->SetKind(kind);
    view->SetColor(color);
    return o;
}

// Both anchors and the pivot share one point, so `size` is the widget's real size and `position`
// its offset from that point of the parent. The button, anchored at {0.5, 1} with {0, -20}, sits
// centred and 20 units inside that edge of the panel.
UiRect* Widget(Scene& scene, const char* name, SceneObject* parent, const Vec2& anchor, const Vec2& position,
               const Vec2& size) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* rect = o->AddComponent<UiRect>();
    rect->SetAnchors(anchor, anchor);
    rect->SetPivot(anchor);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
}

Text* Label(Scene& scene, const char* name, SceneObject* parent, const char* text, float size) {
    SceneObject* o = scene.CreateObject(name, parent);
    auto* rect = o->AddComponent<UiRect>();
    // Anchors at opposite corners with no size delta make the text's area equal to its parent's,
    // so a label needs no size of its own.
    rect->SetAnchors({0, 0}, {1, 1});
    rect->SetSizeDelta({0, 0});
    auto* t = o->AddComponent<Text>();
    t->SetString(text);
    t->SetFontSize(size);
    return t;
}
}  // namespace

// Creates its objects without looking for earlier ones, so a second call on the same scene would
// add them all again.
void BuildDemoScene(Scene& scene) {
    Shape(scene, "Ground", ShapeKind::Plane, {0, 0, 0}, {4, 1, 4}, {0.47f, 0.63f, 0.40f, 1});
    const Color wall{0.78f, 0.73f, 0.64f, 1};
    // A height of 2 centred at y 1 stands the walls on the ground, from 0 to 2. The side walls run
    // 8 either way from z 4, so from -4 to 12, where they meet this one; the fourth side stays
    // open.
    Shape(scene, "Wall North", ShapeKind::Box, {0, 1, 12}, {20, 2, 0.6f}, wall);
    Shape(scene, "Wall West", ShapeKind::Box, {-10, 1, 4}, {0.6f, 2, 16}, wall);
    Shape(scene, "Wall East", ShapeKind::Box, {10, 1, 4}, {0.6f, 2, 16}, wall);
    Shape(scene, "Crate", ShapeKind::Box, {4, 0.75f, 5}, {1.5f, 1.5f, 1.5f}, {0.80f, 0.52f, 0.26f, 1});
    SceneObject* barrel =
        Shape(scene, "Barrel", ShapeKind::Cylinder, {-4, 0.6f, 6}, {0.9f, 0.6f, 0.9f}, {0.85f, 0.16f, 0.12f, 1});
    barrel->GetComponent<ShapeView>()->SetOutline(true, {1.0f, 0.92f, 0.3f, 1});

    SceneObject* player = scene.CreateObject("Player");
    player->SetTag("Player");
    player->SetLayer(9);
    auto* controller = player->AddComponent<CharacterController>();
    // A height of 2 around y 1 puts the capsule's bottom at the player's origin, so the player's
    // position is at its feet.
    controller->SetCenter({0, 1, 0});
    controller->SetRadius(0.5f);
    controller->SetHeight(2.0f);
    Shape(scene, "Body", ShapeKind::Capsule, {0, 1, 0}, {1, 1, 1}, {0.25f, 0.45f, 0.85f, 1}, player);
    Shape(scene, "Visor", ShapeKind::Box, {0, 1.5f, 0.4f}, {0.6f, 0.2f, 0.2f}, {0.1f, 0.1f, 0.12f, 1}, player);

    SceneObject* canvasObject = scene.CreateObject("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetReferenceResolution({1280, 720});
    canvas->SetMatchWidthOrHeight(0.5f);
    SceneObject* stickObject = scene.CreateObject("Joystick", canvasObject);
    auto* stick = stickObject->AddComponent<Joystick>();
    stick->SetRadius(110);
    // The walker goes on the player but reads a stick under the canvas, so it can only be added
    // once the stick is made.
    player->AddComponent<DemoWalker>()->SetJoystick(stick);

    SceneObject* rigObject = scene.CreateObject("Camera Rig");
    rigObject->SetTag("MainCamera");
    rigObject->SetPosition({0, 12, -9});
    rigObject->AddComponent<Camera>()->SetFieldOfView(50);
    auto* rig = rigObject->AddComponent<FollowCameraRig>();
    rig->SetFollowTarget(player);
    rig->SetLookAtTarget(player);
    // Comes after both targets are set, since the snap works from them.
    rig->SnapToTargets();

    UiRect* panel = Widget(scene, "Panel", canvasObject, {0, 0}, {24, 24}, {340, 170});
    panel->Object().AddComponent<PanelGroup>()->SetOpacity(0.9f);
    auto* back = panel->Object().AddComponent<Image>();
    back->SetPicture("Rounded");
    back->SetColor({0.08f, 0.10f, 0.14f, 0.75f});
    UiRect* title = Widget(scene, "Title", &panel->Object(), {0.5f, 0}, {0, 14}, {300, 44});
    Label(scene, "Caption", &title->Object(), "Soldier Zones demo", 30);
    UiRect* button = Widget(scene, "Button", &panel->Object(), {0.5f, 1}, {0, -20}, {220, 64});
    auto* face = button->Object().AddComponent<Image>();
    face->SetPicture("Rounded");
    face->SetColor({0.95f, 0.62f, 0.16f, 1});
    Text* count = Label(scene, "Caption", &button->Object(), "Click me", 28);
    count->SetColor({0.1f, 0.08f, 0.05f, 1});
    // Sits on the button's own object to receive its clicks. The first one replaces "Click me"
    // with "Clicked 1 time".
    button->Object().AddComponent<ClickCounter>()->SetLabel(count);
}

}  // namespace App
