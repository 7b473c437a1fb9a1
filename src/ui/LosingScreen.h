#pragma once
// The end screen shown after a loss, with the button that restarts the level.
#include "ui/EndScreen.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class LosingScreen : public EndScreen {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LosingScreen>& t) {
        DescribeEndScreen(t);
        t.Field("restartZeButton", &LosingScreen::restartZeButton);
    }

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }

private:
    Platform::Ref<ZeButton> restartZeButton;
};

}  // namespace Gameplay
