#include "ui/ColorManager.h"

#include "platform/Scene.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void ColorManager::Awake() {
    if (instance && instance.Get() != this) {
        GetScene().Destroy(&Object());
        return;
    }
    instance = Platform::Ref<ColorManager>(this);
}

void ColorManager::ChangeColorSet() {
    PlaceholderJournal::Record("ColorManager.ChangeColorSet()");
    ++changes;
}

}  // namespace Gameplay
