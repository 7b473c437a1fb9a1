#pragma once
// The helicopter that carries the soldier off: once he has boarded it waits a second, lets its
// waiting effect die away and climbs out of the level with him aboard.
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class ParticleEffect;
}

namespace Gameplay {

class Helicopter : public Platform::Component {
public:
    /// Seconds between Activate and the take-off.
    static constexpr float TAKE_OFF_DELAY = 1.0f;
    /// Seconds the waiting effect takes to shrink away.
    static constexpr float EFFECT_SHRINK_SECONDS = 1.0f;
    /// Units the helicopter climbs, and the seconds the climb takes.
    static constexpr float CLIMB_HEIGHT = 100.0f;
    static constexpr float CLIMB_SECONDS = 2.0f;

    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Helicopter>& t);

    /// The point the soldier walks to before boarding, or null.
    Platform::SceneObject* EntryPoint() const { return entryPoint.Get(); }
    void SetEntryPoint(Platform::SceneObject* value) { entryPoint = Platform::Ref<Platform::SceneObject>(value); }
    /// The effect of the waiting helicopter, or null.
    Platform::ParticleEffect* ParticleSystem() const { return particleSystem.Get(); }
    void SetParticleSystem(Platform::ParticleEffect* value);
    /// Takes off 1 s from now with whoever has boarded; the climb of 100 units lasts 2 s. A second
    /// call climbs again from wherever it is then.
    void Activate();
    /// How often Activate was called.
    int Activations() const { return activations; }

private:
    Platform::Routine StartProcess();

    Platform::Ref<Platform::SceneObject> entryPoint;
    Platform::Ref<Platform::ParticleEffect> particleSystem;
    int activations = 0;
};

}  // namespace Gameplay
