#include "app/frontend/SceneDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <vector>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/ParticleItems.h"
#include "platform/Atmosphere.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "ui/CompleteScreen.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"
#include "ui/ShakeSetting.h"

namespace App {

namespace {
// How far around the point the camera looks at shadows are drawn, metres.
constexpr float SHADOW_RADIUS = 24.0f;
// The outline of a material with "_Outline" above zero when it names no colour: black.
constexpr Color DEFAULT_OUTLINE{0.0f, 0.0f, 0.0f, 1.0f};

ShapeKind ToKind(Platform::MeshShape shape) {
    switch (shape) {
        case Platform::MeshShape::Box: return ShapeKind::Box;
        case Platform::MeshShape::Sphere: return ShapeKind::Sphere;
        case Platform::MeshShape::Capsule: return ShapeKind::Capsule;
        case Platform::MeshShape::Cylinder: return ShapeKind::Cylinder;
        case Platform::MeshShape::Plane: return ShapeKind::Plane;
        case Platform::MeshShape::RoundedBox: return ShapeKind::RoundedBox;
        case Platform::MeshShape::Cone: return ShapeKind::Cone;
    }
    return ShapeKind::Box;
}

// The renderer's unit meshes are not all one metre: capsule, cylinder and cone are 2 m tall and the
// plane is 10 m wide, so a mesh renderer's size of 1 first shrinks them to one metre.
Mat4 UnitToMetre(ShapeKind kind) {
    switch (kind) {
        case ShapeKind::Capsule:
        case ShapeKind::Cylinder:
        case ShapeKind::Cone: return glm::scale(Mat4(1.0f), Vec3(1.0f, 0.5f, 1.0f));
        case ShapeKind::Plane: return glm::scale(Mat4(1.0f), Vec3(0.1f, 1.0f, 0.1f));
        default: return Mat4(1.0f);
    }
}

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

// A part's colour mixed toward white by its hit flash, its alpha faded with its body.
Color Flashed(Color c, const FigurePoser::Shade& shade) {
    c.r += (1.0f - c.r) * shade.flash;
    c.g += (1.0f - c.g) * shade.flash;
    c.b += (1.0f - c.b) * shade.flash;
    c.a *= shade.opacity;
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
    item.color = Faded(e.image->DrawnColor(), e.opacity);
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

// --- icons: a few shapes inside the largest square of the image's rectangle, in its colour ---

// A shape at fractions of the icon's square (0..1 across, y down), `corner` a fraction of its side.
struct IconPart {
    float x, y, width, height, corner;
    float ring = 0.0f;   // rim width as a fraction of the side; 0 fills
    float alpha = 1.0f;  // times the image's own
    bool light = false;  // a highlight: white over the colour
};

// The gun fires fast and straight: a crosshair, open in the middle so it never reads as a disc.
constexpr IconPart GUN_ICON[] = {
    {0.08f, 0.08f, 0.84f, 0.84f, 0.42f, 0.085f},  // sight ring
    {0.00f, 0.46f, 0.34f, 0.08f, 0.0f},           // left tick
    {0.66f, 0.46f, 0.34f, 0.08f, 0.0f},           // right tick
    {0.46f, 0.00f, 0.08f, 0.34f, 0.0f},           // top tick
    {0.46f, 0.66f, 0.08f, 0.34f, 0.0f},           // bottom tick
    {0.43f, 0.43f, 0.14f, 0.14f, 0.07f},          // centre dot
};
// The cannon throws heavy shells: a round, solid ball with a fuse and a glint.
constexpr IconPart CANNON_ICON[] = {
    {0.10f, 0.22f, 0.76f, 0.76f, 0.38f},                      // the shell
    {0.58f, 0.10f, 0.16f, 0.20f, 0.04f},                      // the fuse's cap
    {0.70f, 0.00f, 0.16f, 0.16f, 0.08f, 0.0f, 1.0f, true},    // its spark
    {0.24f, 0.36f, 0.20f, 0.20f, 0.10f, 0.0f, 0.55f, true},   // the glint
};
// A phone with a buzz on either side; the quiet one is the same phone, dimmed, without the buzz.
constexpr IconPart VIBRATION_ON_ICON[] = {
    {0.30f, 0.06f, 0.40f, 0.88f, 0.08f, 0.07f},   // the phone
    {0.42f, 0.76f, 0.16f, 0.06f, 0.03f},          // its button
    {0.12f, 0.30f, 0.07f, 0.40f, 0.035f},         // inner buzz, left
    {0.81f, 0.30f, 0.07f, 0.40f, 0.035f},         // inner buzz, right
    {0.00f, 0.38f, 0.06f, 0.24f, 0.03f},          // outer buzz, left
    {0.94f, 0.38f, 0.06f, 0.24f, 0.03f},          // outer buzz, right
};
constexpr IconPart VIBRATION_OFF_ICON[] = {
    {0.30f, 0.06f, 0.40f, 0.88f, 0.08f, 0.07f, 0.45f},
    {0.42f, 0.76f, 0.16f, 0.06f, 0.03f, 0.0f, 0.45f},
};

struct IconShape {
    const char* name;
    const IconPart* parts;
    std::size_t count;
};
constexpr IconShape ICONS[] = {
    {"gun", GUN_ICON, std::size(GUN_ICON)},
    {"cannon", CANNON_ICON, std::size(CANNON_ICON)},
    {"vibrationon", VIBRATION_ON_ICON, std::size(VIBRATION_ON_ICON)},
    {"vibrationoff", VIBRATION_OFF_ICON, std::size(VIBRATION_OFF_ICON)},
};

// The icon a picture names, or null for every other picture.
const IconShape* FindIcon(const std::string& picture) {
    for (const IconShape& icon : ICONS)
        if (SameName(picture, icon.name)) return &icon;
    return nullptr;
}

void AddIconItems(const Platform::UiElement& e, const IconShape& icon, std::vector<UiItem>& out) {
    const float side = std::min(e.rect.width, e.rect.height);
    if (side <= 0.0f) return;
    const float left = e.rect.x + 0.5f * (e.rect.width - side);
    const float top = e.rect.y + 0.5f * (e.rect.height - side);
    const Color base = Faded(e.image->DrawnColor(), e.opacity);
    for (std::size_t i = 0; i < icon.count; ++i) {
        const IconPart& p = icon.parts[i];
        UiItem item;
        item.rect = {left + p.x * side, top + p.y * side, p.width * side, p.height * side};
        item.cornerRadius = p.corner * side;
        item.ringWidth = p.ring * side;
        item.color = p.light ? Color{1.0f, 1.0f, 1.0f, base.a} : base;
        item.color.a *= p.alpha;
        out.push_back(item);
    }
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

void SceneDrawer::Build(Platform::Scene& scene, const Vec2& screen, DrawList& list) {
    list.Clear();
    explosions.Update(scene);
    coins.Update(scene);
    AddCamera(scene, screen, list);
    AddShapes(scene, list);
    AddParticles(scene, list);
    AddWidgets(scene, screen, list);
    AddJoystick(scene, list);
}

void SceneDrawer::AddCamera(Platform::Scene& scene, const Vec2& screen, DrawList& list) {
    Platform::Camera* camera = Platform::Camera::Main(scene);
    Vec3 eye(0.0f, 10.0f, -10.0f), forward = glm::normalize(Vec3(0.0f, -1.0f, 1.0f));
    if (camera) {
        camera->SetViewportSize(screen);
        list.camera.view = camera->ViewMatrix();
        list.camera.projection = camera->ProjectionMatrix();
        eye = camera->Object().Position();
        forward = camera->Object().Forward();
        // An explosion's shake moves the eye, never the camera the game knows.
        if (Gameplay::ShakeSetting::On()) {
            const Vec3 shake = explosions.Shake();
            list.camera.view = glm::translate(list.camera.view, -shake);
            eye += shake;
        }
    } else {
        // No camera in the scene: look at the origin from above and behind, so something shows.
        const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
        list.camera.view = glm::lookAtLH(eye, Vec3(0.0f), Vec3(0, 1, 0));
        list.camera.projection = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 1000.0f);
    }
    list.camera.position = eye;
    if (const auto* air = scene.FindObjectOfType<Platform::Atmosphere>()) {
        list.camera.clearColor = air->SkyColor();
        list.camera.fogColor = air->FogColor();
        list.camera.fogStart = air->FogStart();
        list.camera.fogEnd = air->FogEnd();
        list.camera.fogDensity = air->FogDensity();
    }
    // Shadows matter where the camera looks: where its axis meets the ground, or a bit ahead.
    const float ahead = forward.y < -0.05f ? std::min(-eye.y / forward.y, 60.0f) : 15.0f;
    list.lighting.shadowFocus = eye + forward * ahead;
    list.lighting.shadowRadius = SHADOW_RADIUS;
}

void SceneDrawer::AddShapes(Platform::Scene& scene, DrawList& list) {
    poser.BeginFrame(scene);
    breaks.BeginFrame(scene);
    for (const Platform::MeshRenderer* renderer : scene.FindObjectsOfType<Platform::MeshRenderer>()) {
        const Platform::Material& material = renderer->GetMaterial();
        const FigurePoser::Shade shade = poser.ShadeOf(*renderer);
        if (shade.opacity <= 0.0f) continue;
        ShapeItem item;
        item.kind = ToKind(renderer->Shape());
        item.model = poser.World(renderer->Object()) * renderer->ShapeMatrix() * UnitToMetre(item.kind);
        item.color = Flashed(material.MainColor(), shade);
        item.outlined = material.GetFloat(OUTLINE_WIDTH) > 0.0f;
        item.outlineColor = material.GetColor(OUTLINE_COLOR, DEFAULT_OUTLINE);
        item.glow = std::clamp(material.GetFloat(GLOW), 0.0f, 1.0f);
        if (material.GetFloat(BreakEffects::SHATTER) > 0.0f && !breaks.Watch(*renderer, item)) continue;
        list.shapes.push_back(item);
    }
    breaks.AddShapes(list.shapes);
    explosions.AddShapes(list.shapes);
}

void SceneDrawer::AddParticles(Platform::Scene& scene, DrawList& list) const {
    for (const Platform::ParticleEffect* effect : scene.FindObjectsOfType<Platform::ParticleEffect>())
        AppendParticleItems(*effect, list.particles);
}

void SceneDrawer::AddWidgets(Platform::Scene& scene, const Vec2& screen, DrawList& list) const {
    std::vector<Platform::UiElement> elements = Platform::UiLayout::Elements(scene, screen);
    // The coin counter pops as coins land on it: it and its children swell about its centre.
    const float pop = coins.CounterScale();
    if (pop != 1.0f) {
        const auto counter = std::find_if(elements.begin(), elements.end(), [](const Platform::UiElement& e) {
            return e.object && e.object->Name() == CoinEffects::COUNTER;
        });
        if (counter != elements.end()) {
            const float cx = counter->rect.x + 0.5f * counter->rect.width;
            const float cy = counter->rect.y + 0.5f * counter->rect.height;
            for (Platform::UiElement& e : elements) {
                if (!CoinEffects::InCounter(e)) continue;
                e.rect = {cx + (e.rect.x - cx) * pop, cy + (e.rect.y - cy) * pop, e.rect.width * pop, e.rect.height * pop};
                e.scale *= pop;
            }
        }
    }
    for (const Platform::UiElement& e : elements) {
        if (e.opacity <= 0.0f) continue;
        if (e.image) {
            if (const IconShape* icon = FindIcon(e.image->Picture())) AddIconItems(e, *icon, list.ui);
            else list.ui.push_back(ImageItem(e));
        }
        if (e.text) list.ui.push_back(TextItem(e));
    }
    coins.AddCoins(elements, list.camera, screen, list.ui);
}

namespace {
// The level is over: a thumb still down from the play steers nothing the player sees.
bool EndScreenUp(const Platform::Scene& scene) {
    const auto* ui = scene.FindObjectOfType<Gameplay::SceneUI>();
    if (!ui) return false;
    const Gameplay::CompleteScreen* complete = ui->CompleteScreen();
    const Gameplay::LosingScreen* losing = ui->LosingScreen();
    return (complete && complete->IsShown()) || (losing && losing->IsShown());
}
}  // namespace

// Drawn over the widgets while held, but not over an end screen.
void SceneDrawer::AddJoystick(Platform::Scene& scene, DrawList& list) const {
    const Platform::Joystick* stick = scene.FindObjectOfType<Platform::Joystick>();
    if (!stick || !stick->IsHeld() || EndScreenUp(scene)) return;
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
