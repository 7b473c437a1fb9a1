/*
 * Scales an arrow up and down in answer to the events of one turret site. Start launches a routine
 * that hides the arrow, subscribes to the site, waits and then grows it. From then on entering
 * shrinks it and leaving grows it, until activation ends the listening.
 */
#include "ui/ConstructionLearningArrowInWorld.h"

#include "platform/Tween.h"

namespace Gameplay {

void ConstructionLearningArrowInWorld::Start() { StartRoutine(ShowAfterDelay()); }

// Listening starts at once, so an entry within the first second shrinks the arrow right away;
// the grow after the wait still comes.
Platform::Routine ConstructionLearningArrowInWorld::ShowAfterDelay() {
    // Done before the site check, so an arrow without a site stays invisible.
    Object().SetLocalScale(Platform::Vec3(0.0f));
    Gameplay::Construction* site = construction.Get();
    if (!site) co_return;
    site->OnActivated.Subscribe(this, &ConstructionLearningArrowInWorld::Construction_OnActivated);
    site->OnEnter.Subscribe(this, &ConstructionLearningArrowInWorld::Construction_OnEnter);
    site->OnExit.Subscribe(this, &ConstructionLearningArrowInWorld::Construction_OnExit);
    co_await Platform::Wait(SHOW_DELAY);
    Enable(true);
}

void ConstructionLearningArrowInWorld::OnDestroy() { Unsubscribe(); }

// Runs on activation and again on destruction, by which time the site may already be gone.
void ConstructionLearningArrowInWorld::Unsubscribe() {
    Gameplay::Construction* site = construction.Get();
    if (!site) return;
    site->OnActivated.Unsubscribe(this, &ConstructionLearningArrowInWorld::Construction_OnActivated);
    site->OnEnter.Unsubscribe(this, &ConstructionLearningArrowInWorld::Construction_OnEnter);
    site->OnExit.Unsubscribe(this, &ConstructionLearningArrowInWorld::Construction_OnExit);
}

void ConstructionLearningArrowInWorld::Enable(bool enabled) {
    Platform::Tweens::Scale(Object(), Platform::Vec3(enabled ? 1.0f : 0.0f), SCALE_SECONDS);
}

void ConstructionLearningArrowInWorld::Construction_OnActivated(Gameplay::Construction*) {
    // Dropping the subscriptions keeps the soldier's later exit from growing the arrow again.
    Unsubscribe();
    Enable(false);
}

void ConstructionLearningArrowInWorld::Construction_OnEnter() { Enable(false); }

void ConstructionLearningArrowInWorld::Construction_OnExit() { Enable(true); }

}  // namespace Gameplay
