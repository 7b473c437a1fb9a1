/*
 * Turns a person's pointer and movement keys into calls on the scene's widgets and joystick, and
 * tells where a given button would be tapped.
 */
#include "app/frontend/SceneInput.h"

#include "platform/Joystick.h"
#include "platform/UiRect.h"
#include "ui/ZeButton.h"

namespace App {

Vec2 SceneInput::TapPointOf(const Gameplay::ZeButton& button) {
    const auto* rect = button.Object().GetComponent<Platform::UiRect>();
    if (!rect) return {-1.0f, -1.0f};
    // The layout has to come before the rectangle is read, or the centre could belong to an
    // earlier layout.
    ui.LayOut();
    return rect->Rect().Center();
}

void SceneInput::FindJoystick() {
    // The joystick may come and go with the scene's screens; look it up every press.
    ui.SetFallback(scene.FindObjectOfType<Platform::Joystick>());
}

void SceneInput::PointerDown(const Vec2& position) {
    // Comes before the press is passed on, so that an untaken press falls to the joystick present
    // now.
    FindJoystick();
    ui.PointerDown(position);
}

void SceneInput::PointerMove(const Vec2& position) { ui.PointerMove(position); }

void SceneInput::PointerUp(const Vec2& position) { ui.PointerUp(position); }

void SceneInput::SetHeldKeys(const HeldKeys& keys) {
    if (Platform::Joystick* stick = scene.FindObjectOfType<Platform::Joystick>())
        stick->SetKeyDeflection(Platform::Joystick::KeysToDeflection(keys.left, keys.right, keys.forward, keys.back));
}

}  // namespace App
