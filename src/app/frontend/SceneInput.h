#pragma once
// Input as a person gives it, handed to the scene: the pointer goes to the screen widgets
// first and what they do not take to the on-screen joystick; the movement keys are the same
// joystick; the development keys that went down reach the keyboard service.
#include <memory>

#include "app/frontend/KeyJoystick.h"
#include "platform/Scene.h"
#include "platform/UiInput.h"

namespace Gameplay {
class ZeButton;
}

namespace App {

class SceneInput {
public:
    explicit SceneInput(Platform::Scene& scene) : scene(scene), ui(scene) {}

    /// Screen size in pixels the widgets are laid out for.
    void SetScreenSize(const Vec2& pixels) { ui.SetScreenSize(pixels); }
    /// Pointer (mouse or the first touch) in pixels, y down.
    void PointerDown(const Vec2& position);
    void PointerMove(const Vec2& position);
    void PointerUp(const Vec2& position);
    /// The window lost focus: a held press ends without a click.
    void Cancel() { ui.Cancel(); }
    /// What a press at `position` (pixels) would reach now, without pressing.
    Platform::UiInput::Hit HitTest(const Vec2& position) { return ui.HitTest(position); }
    /// Where a person taps `button` on this screen: the centre of its laid-out rectangle (y
    /// down); (-1, -1) for a button without one. The layout made for it serves the tap's press.
    Vec2 TapPointOf(const Gameplay::ZeButton& button);
    /// The movement keys held this frame.
    void SetHeldKeys(const HeldKeys& keys);

private:
    void FindJoystick();

    Platform::Scene& scene;
    Platform::UiInput ui;
};

}  // namespace App
