#pragma once
// A fading panel: shows and hides a whole group of interface elements, at once or by a fade,
// and switches whether the group takes pointer input. Every screen, world-anchored item and
// tutorial arrow stands on it.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/PanelGroup.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class CanvasGroupBased : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<CanvasGroupBased>& t) { DescribePanel(t); }
    /// The panel's own fields, for the described types that derive from it.
    template <class T>
    static void DescribePanel(Platform::TypeBuilder<T>& t) {
        t.Field("canvasGroup", &CanvasGroupBased::canvasGroup);
    }

    /// Raised by every show or hide with the new state.
    Platform::Event<CanvasGroupBased, bool> OnEnableAll;
    /// Raised by EnableInteractable with the new state.
    Platform::Event<CanvasGroupBased, bool> OnEnableInteractable;

    /// Shows or hides at once: opacity 1 or 0, input on or off, then OnEnableAll.
    virtual void Enable(bool enabled);
    /// Shows or hides by a fade of `duration` seconds of game time; input switches and
    /// OnEnableAll is raised at the start of the fade. A running fade is never stopped.
    virtual void Enable(bool enabled, float duration);
    /// Switches input (pointer hits, then interactable) without changing visibility.
    virtual void EnableInteractable(bool enabled);
    /// Raises OnEnableAll with `value` and does nothing else.
    void DoEnable(bool value);

    /// The state last asked for by either Enable; already the target while a fade runs.
    bool IsShown() const { return isShown; }
    /// The panel group this panel drives, authored; null once gone.
    Platform::PanelGroup* CanvasGroup() const { return canvasGroup.Get(); }
    /// Points the panel at its group, for panels built in code.
    void SetCanvasGroup(Platform::PanelGroup* value) { canvasGroup = Platform::Ref<Platform::PanelGroup>(value); }

private:
    void SetInput(bool enabled) const;

    Platform::Ref<Platform::PanelGroup> canvasGroup;
    bool isShown = false;
};

}  // namespace Gameplay
