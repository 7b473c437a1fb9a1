#include "ui/CanvasGroupBased.h"

#include "platform/UiTweens.h"

namespace Gameplay {

// A panel without its group is a data fault; the calls then only keep IsShown and the events.
void CanvasGroupBased::SetInput(bool enabled) const {
    Platform::PanelGroup* group = canvasGroup.Get();
    if (!group) return;
    group->SetBlocksPointerHits(enabled);
    group->SetInteractable(enabled);
}

void CanvasGroupBased::Enable(bool enabled) {
    isShown = enabled;
    if (Platform::PanelGroup* group = canvasGroup.Get()) group->SetOpacity(enabled ? 1.0f : 0.0f);
    SetInput(enabled);
    OnEnableAll.Raise(enabled);
}

// Input follows the target state from the first moment: a panel fading out is already deaf,
// one fading in already takes taps while still transparent.
void CanvasGroupBased::Enable(bool enabled, float duration) {
    isShown = enabled;
    if (Platform::PanelGroup* group = canvasGroup.Get()) Platform::Tweens::Opacity(*group, enabled ? 1.0f : 0.0f, duration);
    SetInput(enabled);
    OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    SetInput(enabled);
    OnEnableInteractable.Raise(enabled);
}

void CanvasGroupBased::DoEnable(bool value) { OnEnableAll.Raise(value); }

}  // namespace Gameplay
