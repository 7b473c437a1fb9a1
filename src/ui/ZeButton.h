#pragma once
// The game's tap button. For now it has its click event and enabled flag; the grey tint comes
// with the image widgets.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PointerHandler.h"

namespace Gameplay {

class ZeButton : public Platform::Component, public Platform::PointerHandler {
public:
    /// Raised when an interactable button is tapped.
    Platform::Event<ZeButton> OnClick;

    /// Enables or disables taps.
    void SetInteractable(bool value) { interactable = value; }
    /// Whether taps raise OnClick.
    bool Interactable() const { return interactable; }
    /// A tap (press and release) on the button; raises OnClick while interactable.
    void Click();
    /// A click routed by the screen input.
    void OnPointerClick(const Platform::Vec2& position) override { Click(); }

protected:
    void Start() override { interactable = true; }

private:
    bool interactable = false;
};

}  // namespace Gameplay
