#pragma once
// Measures how long the current level has been running, in whole seconds of game time: from
// the last level-start report of MyAnalytics, frozen at its next win or loss report.
#include "platform/Component.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class LevelLengthTimer : public Platform::Component {
public:
    /// No authored fields.
    static void Describe(Platform::TypeBuilder<LevelLengthTimer>& t);

    /// Whole seconds since the last level start; shared by every timer.
    static float Value;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void MyAnalytics_OnLevelStart();
    void MyAnalytics_OnLevelFinish();
    Platform::Routine Counting();
};

}  // namespace Gameplay
