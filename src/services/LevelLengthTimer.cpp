/*
 * Counts seconds in a routine driven by level events: a start report zeroes the shared Value and
 * launches the count, a finish report stops it and leaves Value standing. The events are heard
 * only while the component is enabled.
 */
#include "services/LevelLengthTimer.h"

#include "platform/RunState.h"
#include "services/MyAnalytics.h"

namespace Gameplay {

float LevelLengthTimer::Value = 0.0f;

namespace {
const bool RUN_STATICS = Platform::RunStatics::Register([] { LevelLengthTimer::Value = 0.0f; }, LevelLengthTimer::Value);
}  // namespace

void LevelLengthTimer::Describe(Platform::TypeBuilder<LevelLengthTimer>&) {}

void LevelLengthTimer::OnEnable() {
    MyAnalytics::OnLevelStart.Subscribe(this, &LevelLengthTimer::MyAnalytics_OnLevelStart);
    MyAnalytics::OnLevelFinish.Subscribe(this, &LevelLengthTimer::MyAnalytics_OnLevelFinish);
}

void LevelLengthTimer::OnDisable() {
    MyAnalytics::OnLevelStart.Unsubscribe(this, &LevelLengthTimer::MyAnalytics_OnLevelStart);
    MyAnalytics::OnLevelFinish.Unsubscribe(this, &LevelLengthTimer::MyAnalytics_OnLevelFinish);
}

void LevelLengthTimer::MyAnalytics_OnLevelStart() {
    // Ends a count left from an earlier start; two loops together would add 2 each second.
    StopAllRoutines();
    Value = 0.0f;
    StartRoutine(Counting());
}

void LevelLengthTimer::MyAnalytics_OnLevelFinish() { StopAllRoutines(); }

Platform::Routine LevelLengthTimer::Counting() {
    for (;;) {
        co_await Platform::Wait(1.0f);
        // Added after the wait, so an unfinished second is left out.
        Value += 1.0f;
    }
}

}  // namespace Gameplay
