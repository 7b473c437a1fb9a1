#pragma once
// The end screen shown when a level is losing. For now it shows and hides at once; the delayed
// show with its pop-in comes with the end screens' own work.
#include <string>

#include "platform/Text.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class LosingScreen : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LosingScreen>& t);

    using CanvasGroupBased::Enable;
    /// Shows or hides the screen.
    void Enable(bool enabled) override;
    /// Writes "TOTAL KILLS: {count}", into the kills label too when the screen has one.
    void SetKilledEnemiesCount(int count);

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    /// The label the kills line is written into, or null.
    void SetKillsText(Platform::Text* value) { killsText = Platform::Ref<Platform::Text>(value); }
    /// The kills line as shown.
    const std::string& KilledEnemiesCountText() const { return killedEnemiesCountText; }

private:
    Platform::Ref<ZeButton> restartZeButton;
    Platform::Ref<Platform::Text> killsText;
    std::string killedEnemiesCountText;
};

}  // namespace Gameplay
