#include "ui/CanvasGroupBased.h"

#include <sstream>

#include "platform/SceneObject.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void CanvasGroupBased::Enable(bool enabled) {
    PlaceholderJournal::Record(Object().Name() + (enabled ? ".Enable(true)" : ".Enable(false)"));
    isShown = enabled;
    interactable = enabled;
    OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::Enable(bool enabled, float duration) {
    std::ostringstream line;
    line << Object().Name() << ".Enable(" << (enabled ? "true" : "false") << ", " << duration << ")";
    PlaceholderJournal::Record(line.str());
    isShown = enabled;
    interactable = enabled;
    OnEnableAll.Raise(enabled);
}

void CanvasGroupBased::EnableInteractable(bool enabled) {
    interactable = enabled;
    OnEnableInteractable.Raise(enabled);
}

void CanvasGroupBased::DoEnable(bool value) { OnEnableAll.Raise(value); }

}  // namespace Gameplay
