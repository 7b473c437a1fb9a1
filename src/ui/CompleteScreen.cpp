#include "ui/CompleteScreen.h"

#include <string>

#include "platform/Scene.h"
#include "platform/Tween.h"

namespace Gameplay {

// Later changes of showDuration must not move the delay: the wait is made once, here.
void CompleteScreen::Start() {
    duration = Platform::Wait(showDuration);
    SetContainerScale(0.0f);
}

void CompleteScreen::SetContainerScale(float scale) const {
    if (Platform::SceneObject* content = container.Get()) content->SetLocalScale(Platform::Vec3(scale));
}

// Hiding does not stop a show under way: after its wait the screen fades in all the same.
void CompleteScreen::Enable(bool enabled) {
    if (enabled) {
        StartRoutine(ShowWithDuration());
        return;
    }
    CanvasGroupBased::Enable(false);
    SetContainerScale(0.0f);
}

Platform::Routine CompleteScreen::ShowWithDuration() {
    co_await duration;
    CanvasGroupBased::Enable(true, FADE_SECONDS);
    Platform::SceneObject* content = container.Get();
    if (!content) co_return;
    Platform::Tweens::NewSequence(GetScene())
        .Append(Platform::Tweens::Scale(*content, Platform::Vec3(POP_SCALE), POP_GROW_SECONDS))
        .Append(Platform::Tweens::Scale(*content, Platform::Vec3(1.0f), POP_SETTLE_SECONDS));
}

void CompleteScreen::SetKilledEnemiesCount(int count) {
    if (Platform::Text* label = killedEnemiesCountText.Get()) label->SetString("TOTAL KILLS: " + std::to_string(count));
}

void CompleteScreen::Describe(Platform::TypeBuilder<CompleteScreen>& t) {
    DescribePanel(t);
    t.Field("container", &CompleteScreen::container);
    t.Field("completeZeButton", &CompleteScreen::completeZeButton);
    t.Field("killedEnemiesCountText", &CompleteScreen::killedEnemiesCountText);
    t.Field("showDuration", &CompleteScreen::showDuration);
    t.Limit([](const CompleteScreen& s, Platform::DataIssues& issues) {
        if (s.showDuration < 0.0f) issues.Fail("/showDuration", "a delay of 0 seconds or more");
    });
}

}  // namespace Gameplay
