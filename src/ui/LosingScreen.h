#pragma once
// The end screen shown when a level is losing. For now it shows and hides at once; the delayed
// show with its pop-in comes with the end screens' own work.
#include <string>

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
    /// Writes "TOTAL KILLS: {count}".
    void SetKilledEnemiesCount(int count);

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    /// The kills line as shown.
    const std::string& KilledEnemiesCountText() const { return killedEnemiesCountText; }

private:
    Platform::Ref<ZeButton> restartZeButton;
    std::string killedEnemiesCountText;
};

}  // namespace Gameplay
