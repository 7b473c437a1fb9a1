#pragma once
// The helicopter that carries the soldier off. For now Activate only records the take-off; the
// rise and the fading effect come with the extraction's own work.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Helicopter : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Helicopter>& t);

    /// The point the soldier walks to before boarding, or null.
    Platform::SceneObject* EntryPoint() const { return entryPoint.Get(); }
    void SetEntryPoint(Platform::SceneObject* value) { entryPoint = Platform::Ref<Platform::SceneObject>(value); }
    /// Takes off with whoever has boarded.
    void Activate() { ++activations; }
    /// How often Activate was called.
    int Activations() const { return activations; }

private:
    Platform::Ref<Platform::SceneObject> entryPoint;
    int activations = 0;
};

}  // namespace Gameplay
