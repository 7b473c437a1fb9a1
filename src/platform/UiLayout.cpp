#include "platform/UiLayout.h"

#include <algorithm>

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

PanelState WithGroup(PanelState state, const PanelGroup& g) {
    if (!g.Enabled()) return state;
    state.opacity *= g.Opacity();
    state.interactable = state.interactable && g.Interactable();
    state.blocks = state.blocks && g.BlocksPointerHits();
    return state;
}

// The widget parts of one object, found in one pass over its components.
struct Parts {
    UiRect* rect = nullptr;
    const Image* image = nullptr;
    const Text* text = nullptr;
};

Parts Collect(const SceneObject& object, PanelState& panels) {
    Parts parts;
    for (const auto& owned : object.Components()) {
        Component* c = owned.get();
        if (auto* r = ComponentAs<UiRect>(c)) {
            if (!parts.rect) parts.rect = r;
        } else if (auto* i = ComponentAs<const Image>(c)) {
            if (!parts.image && i->Enabled()) parts.image = i;
        } else if (auto* t = ComponentAs<const Text>(c)) {
            if (!parts.text && t->Enabled()) parts.text = t;
        } else if (auto* g = ComponentAs<const PanelGroup>(c)) {
            panels = WithGroup(panels, *g);
        }
    }
    return parts;
}

// Groups above a canvas still count for everything under it.
PanelState GroupsAbove(const SceneObject& canvasObject) {
    const SceneObject* parent = canvasObject.Parent();
    if (!parent) return {};
    return {PanelGroup::EffectiveOpacity(*parent), PanelGroup::EffectiveInteractable(*parent),
            PanelGroup::EffectiveBlocksPointerHits(*parent)};
}

// A widget's own local scale (x and y) scales its rectangle about its pivot; what lies under it,
// font sizes included, scales by the smaller of the two, as banners pulse and panels pop.
ScreenRect ScaledAbout(const ScreenRect& rect, const Vec2& pivot, const Vec2& factor) {
    const Vec2 pivotPoint = rect.Min() + rect.Size() * pivot;
    const Vec2 size = rect.Size() * factor;
    const Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

class Walker {
public:
    explicit Walker(std::vector<UiElement>* out) : out(out) {}

    void Visit(SceneObject& object, const ScreenRect& parentRect, PanelState panels, float parentScale) {
        const Parts parts = Collect(object, panels);
        const Vec2 own(object.LocalScale().x, object.LocalScale().y);
        const float scale = parentScale * std::max(0.0f, std::min(own.x, own.y));
        ScreenRect rect = parentRect;
        if (parts.rect) rect = parts.rect->Place(parentRect, parentScale);
        if (own != Vec2(1.0f)) rect = ScaledAbout(rect, parts.rect ? parts.rect->Pivot() : Vec2(0.5f), own);
        if (parts.rect) parts.rect->SetLayoutResult(rect, scale);
        VisitBelow(object, parts, rect, panels, scale);
    }

    // The canvas itself covers the whole screen, whatever its own rectangle says.
    void VisitCanvas(SceneObject& object, const ScreenRect& screen, float canvasScale) {
        PanelState panels = GroupsAbove(object);
        const Parts parts = Collect(object, panels);
        if (parts.rect) parts.rect->SetLayoutResult(screen, canvasScale);
        VisitBelow(object, parts, screen, panels, canvasScale);
    }

private:
    void VisitBelow(SceneObject& object, const Parts& parts, const ScreenRect& rect, const PanelState& panels,
                    float scale) {
        List(object, parts, rect, panels, scale);
        for (SceneObject* child : object.Children()) Visit(*child, rect, panels, scale);
    }

    // A widget scaled to nothing is neither drawn nor hit.
    void List(SceneObject& object, const Parts& parts, const ScreenRect& rect, const PanelState& panels,
              float scale) {
        if (!out || (!parts.image && !parts.text) || scale <= 0.0f) return;
        if (!object.ActiveInHierarchy() || object.IsDestroying()) return;
        out->push_back({&object, rect, scale, panels.opacity, panels.interactable, panels.blocks, parts.image,
                        parts.text});
    }

    std::vector<UiElement>* out;
};

void LayOutCanvas(Canvas& canvas, const Vec2& screenSize, std::vector<UiElement>* out) {
    const ScreenRect screen{0.0f, 0.0f, screenSize.x, screenSize.y};
    Walker(out).VisitCanvas(canvas.Object(), screen, canvas.ScaleFactor(screenSize));
}

// The child indices from the root down to `object`, the root's own place among the roots first:
// ordered as these paths are, objects come in depth-first drawing order.
std::vector<std::size_t> TreePath(const SceneObject& object, const std::vector<SceneObject*>& roots) {
    std::vector<std::size_t> path;
    const SceneObject* o = &object;
    for (; o->Parent(); o = o->Parent()) {
        const auto& siblings = o->Parent()->Children();
        path.push_back(static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), o) - siblings.begin()));
    }
    path.push_back(static_cast<std::size_t>(std::find(roots.begin(), roots.end(), o) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

bool UnderEnabledCanvas(const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (const Canvas* c = o->GetComponent<Canvas>(); c && c->Enabled()) return true;
    return false;
}

// The enabled canvases that no enabled canvas lies above, in drawing order. The scene's index of
// canvases saves a walk over every object of the level.
std::vector<Canvas*> Canvases(const Scene& scene) {
    struct Found {
        Canvas* canvas;
        std::vector<std::size_t> path;
    };
    std::vector<Found> found;
    std::vector<SceneObject*> roots;
    for (Canvas* c : scene.ComponentsOfType<Canvas>()) {
        // The first canvas component of an object is the one that counts, as GetComponent finds it.
        if (!c->Enabled() || c->Object().GetComponent<Canvas>() != c || UnderEnabledCanvas(c->Object())) continue;
        if (roots.empty()) roots = scene.Roots();
        found.push_back({c, TreePath(c->Object(), roots)});
    }
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.path < b.path; });
    std::vector<Canvas*> out;
    out.reserve(found.size());
    for (const Found& f : found) out.push_back(f.canvas);
    return out;
}

}  // namespace

namespace UiLayout {

void Apply(Scene& scene, const Vec2& screenSize) {
    Scene::UiLayoutMark& last = scene.LastUiLayout();
    if (last.revision == scene.UiRevision() && last.screen == screenSize) return;
    for (Canvas* canvas : Canvases(scene)) LayOutCanvas(*canvas, screenSize, nullptr);
    last = {scene.UiRevision(), screenSize};
}

void Apply(Canvas& canvas, const Vec2& screenSize) {
    // One canvas alone may be laid out for another screen: the whole scene's layout is not known to hold.
    canvas.GetScene().LastUiLayout() = {};
    LayOutCanvas(canvas, screenSize, nullptr);
}

std::vector<UiElement> Elements(Scene& scene, const Vec2& screenSize) {
    std::vector<UiElement> out;
    for (Canvas* canvas : Canvases(scene)) LayOutCanvas(*canvas, screenSize, &out);
    scene.LastUiLayout() = {scene.UiRevision(), screenSize};
    return out;
}

}  // namespace UiLayout
}  // namespace Platform
