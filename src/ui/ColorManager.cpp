#include "ui/ColorManager.h"

#include "platform/RunState.h"
#include "platform/Scene.h"

namespace Gameplay {

Platform::Ref<ColorManager> ColorManager::instance;
const bool ColorManager::RUN_STATICS = Platform::RunStatics::Register([] { instance.Reset(); }, instance);

void ColorManager::Awake() {
    if (instance && instance.Get() != this) {
        GetScene().Destroy(&Object());
        return;
    }
    instance = Platform::Ref<ColorManager>(this);
    colorSetRandomNumber.SetCount(static_cast<int>(colorSet.size()));
}

void ColorManager::ChangeColorSet() {
    const int count = static_cast<int>(colorSet.size());
    if (count == 0) return;
    // A negative number would name no set either: it ends forcing just as one past the end does.
    if (forceColorSet && (setNumber >= count || setNumber < 0)) forceColorSet = false;
    // Drawn even while forced, so that forcing uses up the pool as well.
    const int drawn = colorSetRandomNumber.GetAvailable();
    currentColorSet = forceColorSet ? setNumber : drawn;
}

const Gameplay::ColorSet* ColorManager::ColorSet() const {
    if (currentColorSet < 0 || currentColorSet >= static_cast<int>(colorSet.size())) return nullptr;
    return &colorSet[static_cast<std::size_t>(currentColorSet)];
}

void ColorManager::Describe(Platform::TypeBuilder<ColorManager>& t) {
    t.Field("forceColorSet", &ColorManager::forceColorSet);
    t.Field("setNumber", &ColorManager::setNumber);
    t.Field("colorSet", &ColorManager::colorSet);
}

}  // namespace Gameplay
