/*
 * Flashes a panel group by queuing two opacity tweens, one after the other, in a new sequence.
 */
#include "ui/DamageOverlay.h"

#include "platform/Scene.h"
#include "platform/UiTweens.h"

namespace Gameplay {

void DamageOverlay::Play() {
    Platform::PanelGroup* group = canvasGroup.Get();
    if (!group) return;
    // The default 0.3 s gives 0.15 s up and 0.15 s down.
    const float half = duration * 0.5f;
    Platform::Tweens::NewSequence(GetScene())
        .Append(Platform::Tweens::Opacity(*group, 1.0f, half))
        .Append(Platform::Tweens::Opacity(*group, 0.0f, half));
}

void DamageOverlay::Describe(Platform::TypeBuilder<DamageOverlay>& t) {
    t.Field("canvasGroup", &DamageOverlay::canvasGroup);
    t.Field("duration", &DamageOverlay::duration);
    t.Limit([](const DamageOverlay& o, Platform::DataIssues& issues) {
        // The negated comparison also rejects NaN, which a plain test for zero or less would let
        // through.
        if (!(o.duration > 0.0f)) issues.Fail("/duration", "a flash lasts a positive number of seconds");
    });
}

}  // namespace Gameplay
