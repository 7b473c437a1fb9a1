#include "platform/UiLayout.h"

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/UiRect.h"

namespace Platform {
namespace {

struct PanelState {
    float opacity = 1.0f;
    bool interactable = true;
    bool blocks = true;
};

PanelState WithGroupsOf(PanelState state, const SceneObject& object) {
    for (const PanelGroup* g : object.GetComponents<PanelGroup>()) {
        if (!g->Enabled()) continue;
        state.opacity *= g->Opacity();
        state.interactable = state.interactable && g->Interactable();
        state.blocks = state.blocks && g->BlocksPointerHits();
    }
    return state;
}

// Groups above a canvas still count for everything under it.
PanelState GroupsAbove(const SceneObject& canvasObject) {
    const SceneObject* parent = canvasObject.Parent();
    if (!parent) return {};
    return {PanelGroup::EffectiveOpacity(*parent), PanelGroup::EffectiveInteractable(*parent),
            PanelGroup::EffectiveBlocksPointerHits(*parent)};
}

template <class T>
const T* EnabledComponent(const SceneObject& object) {
    const T* c = object.GetComponent<T>();
    return c && c->Enabled() ? c : nullptr;
}

class Walker {
public:
    Walker(float scale, std::vector<UiElement>* out) : scale(scale), out(out) {}

    void Visit(SceneObject& object, const ScreenRect& parentRect, PanelState panels) {
        ScreenRect rect = parentRect;
        if (UiRect* r = object.GetComponent<UiRect>()) {
            rect = r->Place(parentRect, scale);
            r->SetLayoutResult(rect, scale);
        }
        VisitBelow(object, rect, WithGroupsOf(panels, object));
    }

    // The canvas itself covers the whole screen, whatever its own rectangle says.
    void VisitCanvas(SceneObject& object, const ScreenRect& screen) {
        if (UiRect* r = object.GetComponent<UiRect>()) r->SetLayoutResult(screen, scale);
        VisitBelow(object, screen, WithGroupsOf(GroupsAbove(object), object));
    }

private:
    void VisitBelow(SceneObject& object, const ScreenRect& rect, const PanelState& panels) {
        List(object, rect, panels);
        // Index loop: the children list is not changed by a layout, but stay safe anyway.
        const auto& children = object.Children();
        for (std::size_t i = 0; i < children.size(); ++i) Visit(*children[i], rect, panels);
    }

    void List(SceneObject& object, const ScreenRect& rect, const PanelState& panels) {
        if (!out || !object.ActiveInHierarchy() || object.IsDestroying()) return;
        const Image* image = EnabledComponent<Image>(object);
        const Text* text = EnabledComponent<Text>(object);
        if (!image && !text) return;
        out->push_back({&object, rect, scale, panels.opacity, panels.interactable, panels.blocks, image, text});
    }

    float scale;
    std::vector<UiElement>* out;
};

void LayOutCanvas(Canvas& canvas, const Vec2& screenSize, std::vector<UiElement>* out) {
    const ScreenRect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
    Walker(canvas.ScaleFactor(screenSize), out).VisitCanvas(canvas.Object(), screen);
}

// Depth-first in drawing order; a branch ends at its first enabled canvas.
void FindCanvases(SceneObject& object, std::vector<Canvas*>& found) {
    if (Canvas* c = object.GetComponent<Canvas>(); c && c->Enabled()) {
        found.push_back(c);
        return;
    }
    for (SceneObject* child : object.Children()) FindCanvases(*child, found);
}

std::vector<Canvas*> Canvases(const Scene& scene) {
    std::vector<Canvas*> found;
    for (SceneObject* root : scene.Roots()) FindCanvases(*root, found);
    return found;
}

}  // namespace

namespace UiLayout {

void Apply(Scene& scene, const Vec2& screenSize) {
    for (Canvas* canvas : Canvases(scene)) LayOutCanvas(*canvas, screenSize, nullptr);
}

void Apply(Canvas& canvas, const Vec2& screenSize) { LayOutCanvas(canvas, screenSize, nullptr); }

std::vector<UiElement> Elements(Scene& scene, const Vec2& screenSize) {
    std::vector<UiElement> out;
    for (Canvas* canvas : Canvases(scene)) LayOutCanvas(*canvas, screenSize, &out);
    return out;
}

}  // namespace UiLayout
}  // namespace Platform
