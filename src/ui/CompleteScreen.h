#pragma once
// The end screen shown after a win, with the button that goes on to the next level.
#include "ui/EndScreen.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class CompleteScreen : public EndScreen {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<CompleteScreen>& t) {
        DescribeEndScreen(t);
        t.Field("completeZeButton", &CompleteScreen::completeZeButton);
    }

    /// The continue button.
    ZeButton* CompleteZeButton() const { return completeZeButton.Get(); }
    void SetCompleteZeButton(ZeButton* value) { completeZeButton = Platform::Ref<ZeButton>(value); }

private:
    Platform::Ref<ZeButton> completeZeButton;
};

}  // namespace Gameplay
