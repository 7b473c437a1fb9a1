#include "ui/EndScreen.h"

#include <string>

#include "platform/Scene.h"
#include "platform/Tween.h"

namespace Gameplay {

// Later changes of showDuration must not move the delay: the wait is made once, here.
void EndScreen::Start() {
    duration = Platform::Wait(showDuration);
    SetContainerScale(0.0f);
}

void EndScreen::SetContainerScale(float scale) const {
    if (Platform::SceneObject* content = container.Get()) content->SetLocalScale(Platform::Vec3(scale));
}

// Hiding does not stop a show under way: after its wait the screen fades in all the same.
void EndScreen::Enable(bool enabled) {
    if (enabled) {
        StartRoutine(ShowWithDuration());
        return;
    }
    CanvasGroupBased::Enable(false);
    SetContainerScale(0.0f);
}

Platform::Routine EndScreen::ShowWithDuration() {
    co_await duration;
    CanvasGroupBased::Enable(true, FADE_SECONDS);
    Platform::SceneObject* content = container.Get();
    if (!content) co_return;
    Platform::Sequence show = Platform::Tweens::NewSequence(GetScene());
    show.Append(Platform::Tweens::Scale(*content, Platform::Vec3(POP_SCALE), POP_GROW_SECONDS))
        .Append(Platform::Tweens::Scale(*content, Platform::Vec3(1.0f), POP_SETTLE_SECONDS));
    AppendReveal(show);
}

void EndScreen::SetKilledEnemiesCount(int count) {
    if (Platform::Text* label = killedEnemiesCountText.Get()) label->SetString("TOTAL KILLS: " + std::to_string(count));
}

}  // namespace Gameplay
