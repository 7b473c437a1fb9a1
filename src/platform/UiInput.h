#pragma once
// Routes the pointer (mouse or one touch) to the screen widgets. A press goes to the topmost
// widget under it whose image is a pointer target and whose panels block hits; panels that
// let hits through are skipped, and a widget under a non-interactable panel swallows the
// press without hearing it. The event goes to the first PointerHandler component on the hit
// widget or its parents. A press the widgets did not take goes to the fallback handler (the
// on-screen joystick), which then keeps the pointer until it is released.
//
// The widgets that can take a press are listed once and the list is kept while the scene's
// UiRevision and the screen size stay: taps and moves in between search it without laying the
// screen out again.
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/PointerHandler.h"
#include "platform/UiLayout.h"

namespace Platform {

class UiInput {
public:
    explicit UiInput(Scene& scene) : scene(scene) {}

    /// Screen size in pixels the widgets are laid out for; ignored unless both sides are positive.
    void SetScreenSize(const Vec2& pixels);
    const Vec2& ScreenSize() const { return screenSize; }
    /// The component (a PointerHandler) that gets the presses the widgets do not take; null for none.
    void SetFallback(Component* handler) { fallback = Ref<Component>(handler); }

    /// The pointer went down at `position` (pixels, y down); true when the widgets took it.
    bool PointerDown(const Vec2& position);
    /// The pointer moved to `position`; true while the widgets hold it or it is over one.
    bool PointerMove(const Vec2& position);
    /// The pointer was released at `position`; true when the widgets had taken the press.
    bool PointerUp(const Vec2& position);
    /// Ends a press without a click (the window lost focus); the holder hears an up where it went down.
    void Cancel();
    /// True while a press is held, by a widget or by the fallback.
    bool IsPressed() const { return press != Press::None; }

    /// What a press at `position` would hit. `handler` is null when the hit widget or its
    /// parents have none, or when its panels are not interactable.
    struct Hit {
        bool taken = false;            ///< a widget took the pointer (nothing below hears it)
        SceneObject* widget = nullptr; ///< the widget hit
        Component* handler = nullptr;  ///< the component that hears it (a PointerHandler)
    };
    Hit HitTest(const Vec2& position);
    /// Lays the screen out for its size unless it is already (the widgets' stored rectangles
    /// then hold this layout) and lists the widgets that take presses.
    void LayOut() { Targets(); }

private:
    enum class Press { None, Widget, Fallback };

    // A widget that takes presses, as the last layout placed it.
    struct Target {
        Ref<SceneObject> widget;
        ScreenRect rect;
        bool interactable = true;
    };
    /// The widgets that take presses, in drawing order, listed anew when the UI changed.
    const std::vector<Target>& Targets();

    static PointerHandler* AsHandler(const Ref<Component>& component);
    static Component* HandlerOf(SceneObject& widget);
    PointerHandler* LiveFallback() const;

    Scene& scene;
    Vec2 screenSize{1280.0f, 720.0f};
    Ref<Component> fallback;
    Press press = Press::None;
    Ref<Component> pressed;
    Vec2 pressPosition{0.0f};
    std::vector<Target> targets;
    std::uint64_t targetsRevision = 0;  // the scene's UiRevision they were listed at; 0: never
    Vec2 targetsScreen{0.0f};
};

}  // namespace Platform
