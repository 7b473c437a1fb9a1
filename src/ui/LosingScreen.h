#pragma once
// The end screen shown after a loss, with the button that restarts the level; under the kills it
// says how far the soldier got ("ZONE 2 OF 3").
#include <string>

#include "ui/EndScreen.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class LosingScreen : public EndScreen {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LosingScreen>& t) {
        DescribeEndScreen(t);
        t.Field("restartZeButton", &LosingScreen::restartZeButton);
        t.Field("zoneReachedText", &LosingScreen::zoneReachedText);
    }

    /// Writes "ZONE {zone} OF {zones}" (zone counted from 1) into the zone label.
    void SetZoneReached(int zone, int zones) {
        if (Platform::Text* label = zoneReachedText.Get())
            label->SetString("ZONE " + std::to_string(zone) + " OF " + std::to_string(zones));
    }

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    Platform::Text* ZoneReachedText() const { return zoneReachedText.Get(); }
    void SetZoneReachedText(Platform::Text* value) { zoneReachedText = Platform::Ref<Platform::Text>(value); }

private:
    Platform::Ref<ZeButton> restartZeButton;
    Platform::Ref<Platform::Text> zoneReachedText;
};

}  // namespace Gameplay
