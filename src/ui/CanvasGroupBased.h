#pragma once
// A fading panel: shows and hides a whole group of interface elements. For now it keeps its
// shown state and raises its events; opacity, fades and input flags come with the panel widgets.
#include "platform/Component.h"
#include "platform/Event.h"

namespace Gameplay {

class CanvasGroupBased : public Platform::Component {
public:
    /// Raised by every show or hide with the new state.
    Platform::Event<CanvasGroupBased, bool> OnEnableAll;
    /// Raised by EnableInteractable with the new state.
    Platform::Event<CanvasGroupBased, bool> OnEnableInteractable;

    /// Shows or hides at once.
    virtual void Enable(bool enabled);
    /// Shows or hides by a fade of `duration` seconds.
    virtual void Enable(bool enabled, float duration);
    /// Switches input without changing visibility.
    virtual void EnableInteractable(bool enabled);
    /// Raises OnEnableAll with `value` and does nothing else.
    void DoEnable(bool value);

    /// The state last asked for by either Enable.
    bool IsShown() const { return isShown; }
    /// Whether the panel takes input.
    bool Interactable() const { return interactable; }

private:
    bool isShown = false;
    bool interactable = false;
};

}  // namespace Gameplay
