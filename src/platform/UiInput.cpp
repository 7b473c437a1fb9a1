/*
 * Turns pointer positions into handler calls: PointerDown picks who holds the press, PointerMove
 * feeds that holder, and PointerUp or Cancel ends it. The holder is kept as a Ref and resolved
 * again before each call, because it may be disabled or destroyed between events. Hit tests search
 * a cached list that is rebuilt from the layout when it goes stale.
 */
#include "platform/UiInput.h"

#include "platform/Image.h"
#include "platform/Scene.h"

namespace Platform {

void UiInput::SetScreenSize(const Vec2& pixels) {
    if (pixels.x > 0.0f && pixels.y > 0.0f) screenSize = pixels;
}

// Gives null for a component that can no longer hear events, and also for one that is not a
// PointerHandler, so callers need only one check.
PointerHandler* UiInput::AsHandler(const Ref<Component>& component) {
    Component* c = component.Get();
    if (!c || !c->IsAliveForEvents() || !c->IsActiveAndEnabled() || c->Object().IsDestroying()) return nullptr;
    return dynamic_cast<PointerHandler*>(c);
}

Component* UiInput::HandlerOf(SceneObject& widget) {
    // A caption or icon inside a button passes the press on to the button.
    for (SceneObject* o = &widget; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (c->Enabled() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    return nullptr;
}

PointerHandler* UiInput::LiveFallback() const { return AsHandler(fallback); }

const std::vector<UiInput::Target>& UiInput::Targets() {
    // The list holds while the UI is as it was and the stored rectangles are still this layout's
    // (a layout for another screen since would have moved the scene's mark).
    const Scene::UiLayoutMark& last = scene.LastUiLayout();
    if (targetsRevision == scene.UiRevision() && targetsScreen == screenSize && last.revision == targetsRevision &&
        last.screen == screenSize)
        return targets;
    targets.clear();
    for (const UiElement& e : UiLayout::Elements(scene, screenSize))
        if (e.image && e.image->PointerTarget() && e.blocksPointerHits)
            targets.push_back({Ref<SceneObject>(e.object), e.rect, e.interactable});
    targetsRevision = scene.UiRevision();
    targetsScreen = screenSize;
    return targets;
}

UiInput::Hit UiInput::HitTest(const Vec2& position) {
    const std::vector<Target>& list = Targets();
    // The list is in drawing order, so searching from the back finds the topmost widget first.
    // Widgets destroyed since the listing are skipped.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        SceneObject* widget = it->widget.Get();
        if (!widget || !it->rect.Contains(position)) continue;
        Hit hit{true, widget, nullptr};
        if (it->interactable) hit.handler = HandlerOf(*widget);
        return hit;
    }
    return {};
}

bool UiInput::PointerDown(const Vec2& position) {
    if (press != Press::None) Cancel();  // a lost release must not leave a stuck press
    const Hit hit = HitTest(position);
    pressPosition = position;
    if (hit.taken) {
        // Set even when the hit has no handler, so the following moves and the release still count
        // as taken by the widgets.
        press = Press::Widget;
        pressed = Ref<Component>(hit.handler);
        if (PointerHandler* h = AsHandler(pressed)) h->OnPointerDown(position);
        return true;
    }
    if (PointerHandler* h = LiveFallback()) {
        // Without a live fallback the press stays None, and later moves are treated as hovering.
        press = Press::Fallback;
        h->OnPointerDown(position);
    }
    return false;
}

bool UiInput::PointerMove(const Vec2& position) {
    switch (press) {
        case Press::Widget:
            if (PointerHandler* h = AsHandler(pressed)) h->OnPointerMove(position);
            return true;
        case Press::Fallback:
            if (PointerHandler* h = LiveFallback()) h->OnPointerMove(position);
            return false;
        case Press::None:
            break;
    }
    // No press is held, so this is a hover: the handler under the pointer hears the move.
    const Hit hit = HitTest(position);
    if (PointerHandler* h = AsHandler(Ref<Component>(hit.handler))) h->OnPointerMove(position);
    return hit.taken;
}

bool UiInput::PointerUp(const Vec2& position) {
    const Press was = press;
    // Cleared before any handler runs, so one that calls Cancel from its callback does not get a
    // second up.
    press = Press::None;
    if (was == Press::Fallback) {
        if (PointerHandler* h = LiveFallback()) h->OnPointerUp(position);
        return false;
    }
    if (was == Press::None) return false;
    const Ref<Component> holder = pressed;
    pressed.Reset();
    PointerHandler* h = AsHandler(holder);
    if (!h) return true;
    // The up is sent wherever the release lands, but the click needs the same handler under it.
    // Pressing a button's caption and releasing on its icon still clicks; dragging off the button
    // does not.
    h->OnPointerUp(position);
    // The up handler may have hidden or destroyed the button: test again before the click.
    if (HitTest(position).handler == holder.Get())
        if (PointerHandler* again = AsHandler(holder)) again->OnPointerClick(position);
    return true;
}

void UiInput::Cancel() {
    const Press was = press;
    press = Press::None;
    const Ref<Component> holder = pressed;
    pressed.Reset();
    // With no press held this is null, so a repeated Cancel does nothing.
    PointerHandler* h = was == Press::Fallback ? LiveFallback() : was == Press::Widget ? AsHandler(holder) : nullptr;
    if (h) h->OnPointerUp(pressPosition);
}

}  // namespace Platform
