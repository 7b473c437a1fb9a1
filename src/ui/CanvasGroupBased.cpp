#include "ui/CanvasGroupBased.h"

#include <sstream>

#include "platform/SceneObject.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void CanvasGroupBased::Enable(bool enabled) {
    PlaceholderJournal::Record(Object().Name() + (enabled ? ".Enable(true)" : ".Enable(false)"));
    isShown = enabled;
    Apply(enabled, true);
    OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::Apply(bool enabled, bool setOpacity) {
    Platform::PanelGroup* group = canvasGroup.Get();
    if (!group) return;
    if (setOpacity) group->SetOpacity(enabled ? 1.0f : 0.0f);
    group->SetBlocksPointerHits(enabled);
    group->SetInteractable(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
    std::ostringstream line;
    line << Object().Name() << ".Enable(" << (enabled ? "true" : "false") << ", " << duration << ")";
    PlaceholderJournal::Record(line.str());
    isShown = enabled;
    Apply(enabled, true);  // the fade ends at once for now
    OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    Apply(enabled, false);
    OnEnableInteractable.Raise(enabled);
}

void CanvasGroupBased::DoEnable(bool value) { OnEnableAll.Raise(value); }

}  // namespace Gameplay
