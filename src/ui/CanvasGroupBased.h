#pragma once
// A fading panel: shows and hides a whole group of interface elements. For now a fade jumps to
// its end at once; the timed fade comes with the panels' own work.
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
    /// The panel group this panel drives, authored.
    Platform::PanelGroup* CanvasGroup() const { return canvasGroup.Get(); }
    void SetCanvasGroup(Platform::PanelGroup* value) { canvasGroup = Platform::Ref<Platform::PanelGroup>(value); }

private:
    void Apply(bool enabled, bool setOpacity);

    Platform::Ref<Platform::PanelGroup> canvasGroup;
    bool isShown = false;
};

}  // namespace Gameplay
