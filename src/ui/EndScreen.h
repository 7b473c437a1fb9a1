#pragma once
// What the two end screens share: after a level ends the screen waits a set time, then fades in and
// pops its content into view, and it shows the level's kill count. The complete and the losing
// screen differ in their button and in what they add under the kills: the complete screen counts
// up the coins earned and the time of the level, the losing screen says how far the soldier got.
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/Text.h"
#include "ui/CanvasGroupBased.h"

namespace Gameplay {

class EndScreen : public CanvasGroupBased {
public:
    /// The shared fields, for the described types that derive from it.
    template <class T>
    static void DescribeEndScreen(Platform::TypeBuilder<T>& t) {
        DescribePanel(t);
        t.Field("container", &EndScreen::container);
        t.Field("killedEnemiesCountText", &EndScreen::killedEnemiesCountText);
        t.Field("showDuration", &EndScreen::showDuration);
        t.Limit([](const T& s, Platform::DataIssues& issues) {
            if (s.ShowDuration() < 0.0f) issues.Fail("/showDuration", "a delay of 0 seconds or more");
        });
    }

    using CanvasGroupBased::Enable;
    /// true: starts the show routine and returns (nothing changes until its wait is over);
    /// false: hides at once and scales the content to 0. A running show routine goes on.
    void Enable(bool enabled) override;
    /// Writes "TOTAL KILLS: {count}" into the kills label.
    void SetKilledEnemiesCount(int count);
    /// The show routine: waits showDuration (as it was on the first frame), fades in over
    /// 0.1 s and pops the content to 1.25 and back to 1 over 0.35 s.
    Platform::Routine ShowWithDuration();

    /// The label that shows the kill count, or null.
    Platform::Text* KilledEnemiesCountText() const { return killedEnemiesCountText.Get(); }
    /// Seconds between Enable(true) and the fade-in, as authored.
    float ShowDuration() const { return showDuration; }

    /// Links and delay, for screens built in code.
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
    /// Adds what plays once the content has popped into view to `afterPop` (nothing here).
    virtual void AppendReveal(Platform::Sequence& afterPop) { (void)afterPop; }

private:
    void SetContainerScale(float scale) const;

    Platform::Ref<Platform::SceneObject> container;
    Platform::Ref<Platform::Text> killedEnemiesCountText;
    float showDuration = 1.0f;
    Platform::Wait duration{0.0f};
};

}  // namespace Gameplay
