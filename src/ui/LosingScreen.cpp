#include "ui/LosingScreen.h"

#include "ui/PlaceholderJournal.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void LosingScreen::Enable(bool enabled) { CanvasGroupBased::Enable(enabled); }

void LosingScreen::SetKilledEnemiesCount(int count) {
    PlaceholderJournal::Record("LosingScreen.SetKilledEnemiesCount(" + std::to_string(count) + ")");
    killedEnemiesCountText = "TOTAL KILLS: " + std::to_string(count);
}

void LosingScreen::Describe(Platform::TypeBuilder<LosingScreen>& t) {
    DescribePanel(t);
    t.Field("restartZeButton", &LosingScreen::restartZeButton);
}

}  // namespace Gameplay
