#include "flow/Helicopter.h"

#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace Gameplay {

void Helicopter::Describe(Platform::TypeBuilder<Helicopter>& t) {
    t.Field("entryPoint", &Helicopter::entryPoint);
    t.Field("particleSystem", &Helicopter::particleSystem);
}

void Helicopter::SetParticleSystem(Platform::ParticleEffect* value) {
    particleSystem = Platform::Ref<Platform::ParticleEffect>(value);
}

void Helicopter::Activate() {
    ++activations;
    StartRoutine(StartProcess());
}

Platform::Routine Helicopter::StartProcess() {
    co_await Platform::Wait(TAKE_OFF_DELAY);
    if (Platform::ParticleEffect* effect = particleSystem.Get()) {
        // The running cycle plays out while the effect shrinks; no new cycle starts.
        effect->SetLooping(false);
        Platform::Tweens::Scale(effect->Object(), Platform::Vec3(0.0f), EFFECT_SHRINK_SECONDS);
    }
    // Only the height changes: x and z stay wherever they are while the climb runs.
    Platform::SceneObject& self = Object();
    const float top = self.Position().y + CLIMB_HEIGHT;
    Platform::Tweens::Float(
        GetScene(), self, [&self] { return self.Position().y; },
        [&self](float y) {
            Platform::Vec3 p = self.Position();
            p.y = y;
            self.SetPosition(p);
        },
        top, CLIMB_SECONDS)
        .SetEase(Platform::Ease::InCirc);
}

}  // namespace Gameplay
