#pragma once
// The end screen shown when a level is complete. For now it shows and hides at once; the delayed
// show with its pop-in comes with the end screens' own work.
#include <string>

#include "platform/Text.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class CompleteScreen : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<CompleteScreen>& t);

    using CanvasGroupBased::Enable;
    /// Shows or hides the screen.
    void Enable(bool enabled) override;
    /// Writes "TOTAL KILLS: {count}", into the kills label too when the screen has one.
    void SetKilledEnemiesCount(int count);

    /// The continue button.
    ZeButton* CompleteZeButton() const { return completeZeButton.Get(); }
    void SetCompleteZeButton(ZeButton* value) { completeZeButton = Platform::Ref<ZeButton>(value); }
    /// The label the kills line is written into, or null.
    void SetKillsText(Platform::Text* value) { killsText = Platform::Ref<Platform::Text>(value); }
    /// The kills line as shown.
    const std::string& KilledEnemiesCountText() const { return killedEnemiesCountText; }

private:
    Platform::Ref<ZeButton> completeZeButton;
    Platform::Ref<Platform::Text> killsText;
    std::string killedEnemiesCountText;
};

}  // namespace Gameplay
