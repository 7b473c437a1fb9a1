#pragma once
// The full-screen flash shown when the soldier takes damage: its panel group goes up to fully
// visible and back down to its resting 0.
#include "platform/Component.h"
#include "platform/PanelGroup.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class DamageOverlay : public Platform::Component {
public:
    /// Authored fields: canvasGroup, duration (seconds, positive).
    static void Describe(Platform::TypeBuilder<DamageOverlay>& t);

    /// Plays one flash: opacity to 1 over half of `duration`, then to 0 over the other half.
    /// A flash never cancels one still running; both sequences play on the same group.
    void Play();

    /// Length of one whole flash, seconds of game time.
    float Duration() const { return duration; }
    /// Links and length, for overlays built in code.
    void SetCanvasGroup(Platform::PanelGroup* value) { canvasGroup = Platform::Ref<Platform::PanelGroup>(value); }
    void SetDuration(float seconds) { duration = seconds; }

private:
    Platform::Ref<Platform::PanelGroup> canvasGroup;
    float duration = 0.3f;
};

}  // namespace Gameplay
