#pragma once
// The end screen shown after a loss, with the button that restarts the level.
// It waits a set time after the end of the level, then fades in and pops its content into view.
#include "platform/Routine.h"
#include "platform/Text.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class LosingScreen : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LosingScreen>& t);

    using CanvasGroupBased::Enable;
    /// true: starts the show routine and returns (nothing changes until its wait is over);
    /// false: hides at once and scales the content to 0. A running show routine goes on.
    void Enable(bool enabled) override;
    /// Writes "TOTAL KILLS: {count}" into the kills label.
    void SetKilledEnemiesCount(int count);
    /// The show routine: waits showDuration (as it was on the first frame), fades in over
    /// 0.1 s and pops the content to 1.25 and back to 1 over 0.35 s.
    Platform::Routine ShowWithDuration();

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }

    /// Links and delay, for screens built in code.
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    /// The label that shows the kill count, or null.
    Platform::Text* KilledEnemiesCountText() const { return killedEnemiesCountText.Get(); }
    void SetKilledEnemiesCountText(Platform::Text* value) { killedEnemiesCountText = Platform::Ref<Platform::Text>(value); }
    void SetContainer(Platform::SceneObject* value) { container = Platform::Ref<Platform::SceneObject>(value); }
    /// Seconds between Enable(true) and the fade-in; read on the first frame only.
    void SetShowDuration(float seconds) { showDuration = seconds; }

    /// Seconds of the fade-in.
    static constexpr float FADE_SECONDS = 0.1f;
    /// The pop: up to this size over POP_GROW_SECONDS, then back to 1 over POP_SETTLE_SECONDS.
    static constexpr float POP_SCALE = 1.25f;
    static constexpr float POP_GROW_SECONDS = 0.25f;
    static constexpr float POP_SETTLE_SECONDS = 0.1f;

protected:
    // Fixes the wait and hides the content.
    void Start() override;

private:
    void SetContainerScale(float scale) const;

    Platform::Ref<Platform::SceneObject> container;
    Platform::Ref<Platform::Text> killedEnemiesCountText;
    Platform::Ref<ZeButton> restartZeButton;
    float showDuration = 1.0f;
    Platform::Wait duration{0.0f};
};

}  // namespace Gameplay
