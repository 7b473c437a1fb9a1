#include "app/frontend/SceneDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/ShapeView.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"

namespace App {

namespace {
// How far around the point the camera looks at shadows are drawn, metres.
constexpr float SHADOW_RADIUS = 24.0f;

bool SameName(const std::string& a, const char* b) {
    const std::string lower = [&] {
        std::string s = a;
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }();
    return lower == b;
}

Color Faded(Color c, float opacity) {
    c.a *= std::clamp(opacity, 0.0f, 1.0f);
    return c;
}

FillMethod ToFill(Platform::FillMethod m) {
    switch (m) {
        case Platform::FillMethod::Horizontal: return FillMethod::Horizontal;
        case Platform::FillMethod::Vertical: return FillMethod::Vertical;
        case Platform::FillMethod::Radial: return FillMethod::Radial360;
    }
    return FillMethod::Horizontal;
}

void ToAlign(Platform::TextAlignment a, HorizontalAlign& h, VerticalAlign& v) {
    using A = Platform::TextAlignment;
    const int i = static_cast<int>(a);
    v = i <= static_cast<int>(A::TopRight) ? VerticalAlign::Top
        : i <= static_cast<int>(A::Right)  ? VerticalAlign::Middle
                                            : VerticalAlign::Bottom;
    const int column = i % 3;
    h = column == 0 ? HorizontalAlign::Left : column == 1 ? HorizontalAlign::Center : HorizontalAlign::Right;
}

UiItem ImageItem(const Platform::UiElement& e) {
    UiItem item;
    item.rect = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
    item.color = Faded(e.image->Color(), e.opacity);
    item.fillMethod = ToFill(e.image->FillMethod());
    item.fillAmount = e.image->FillAmount();
    const std::string& picture = e.image->Picture();
    const float half = 0.5f * std::min(e.rect.width, e.rect.height);
    if (SameName(picture, "circle")) item.cornerRadius = half;
    if (SameName(picture, "ring")) {
        item.cornerRadius = half;
        item.ringWidth = SceneDrawer::RING_WIDTH * e.scale;
    }
    if (SameName(picture, "rounded")) item.cornerRadius = SceneDrawer::CORNER_RADIUS * e.scale;
    return item;
}

UiItem TextItem(const Platform::UiElement& e) {
    UiItem item;
    item.kind = UiItem::Kind::Text;
    item.rect = {e.rect.x, e.rect.y, e.rect.width, e.rect.height};
    item.color = Faded(e.text->Color(), e.opacity);
    item.text = e.text->String();
    item.fontSize = e.text->FontSize() * e.scale;
    ToAlign(e.text->Alignment(), item.horizontal, item.vertical);
    return item;
}
}  // namespace

void SceneDrawer::Build(Platform::Scene& scene, const Vec2& screen, DrawList& list) const {
    list.Clear();
    AddCamera(scene, screen, list);
    AddShapes(scene, list);
    AddWidgets(scene, screen, list);
    AddJoystick(scene, list);
}

void SceneDrawer::AddCamera(Platform::Scene& scene, const Vec2& screen, DrawList& list) const {
    Platform::Camera* camera = Platform::Camera::Main(scene);
    Vec3 eye(0.0f, 10.0f, -10.0f), forward = glm::normalize(Vec3(0.0f, -1.0f, 1.0f));
    if (camera) {
        camera->SetViewportSize(screen);
        list.camera.view = camera->ViewMatrix();
        list.camera.projection = camera->ProjectionMatrix();
        eye = camera->Object().Position();
        forward = camera->Object().Forward();
    } else {
        // No camera in the scene: look at the origin from above and behind, so something shows.
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        list.camera.view = glm::lookAtLH(eye, Vec3(0.0f), Vec3(0, 1, 0));
        list.camera.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    }
    list.camera.position = eye;
    // Shadows matter where the camera looks: where its axis meets the ground, or a bit ahead.
    const float ahead = forward.y < -0.05f ? std::min(-eye.y / forward.y, 60.0f) : 15.0f;
    list.lighting.shadowFocus = eye + forward * ahead;
    list.lighting.shadowRadius = SHADOW_RADIUS;
}

void SceneDrawer::AddShapes(Platform::Scene& scene, DrawList& list) const {
    for (const ShapeView* view : scene.FindObjectsOfType<ShapeView>()) {
        ShapeItem item;
        item.kind = view->Kind();
        item.model = view->Object().LocalToWorld();
        item.color = view->GetColor();
        item.outlined = view->Outlined();
        item.outlineColor = view->OutlineColor();
        list.shapes.push_back(item);
    }
}

void SceneDrawer::AddWidgets(Platform::Scene& scene, const Vec2& screen, DrawList& list) const {
    for (const Platform::UiElement& e : Platform::UiLayout::Elements(scene, screen)) {
        if (e.opacity <= 0.0f) continue;
        if (e.image) list.ui.push_back(ImageItem(e));
        if (e.text) list.ui.push_back(TextItem(e));
    }
}

void SceneDrawer::AddJoystick(Platform::Scene& scene, DrawList& list) const {
    const Platform::Joystick* stick = scene.FindObjectOfType<Platform::Joystick>();
    if (!stick || !stick->IsHeld()) return;
    const float r = stick->Radius();
    const Vec2 c = stick->Centre(), k = stick->KnobPosition();
    UiItem ring;
    ring.rect = {c.x - r, c.y - r, 2.0f * r, 2.0f * r};
    ring.cornerRadius = r;
    ring.ringWidth = std::max(2.0f, r * 0.06f);
    ring.color = {1.0f, 1.0f, 1.0f, 0.55f};
    list.ui.push_back(ring);
    UiItem knob;
    const float kr = r * 0.42f;
    knob.rect = {k.x - kr, k.y - kr, 2.0f * kr, 2.0f * kr};
    knob.cornerRadius = kr;
    knob.color = {1.0f, 1.0f, 1.0f, 0.8f};
    list.ui.push_back(knob);
}

}  // namespace App
