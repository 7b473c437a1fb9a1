/*
 * Puts the kill total into its label and registers the authored fields on top of the shared panel
 * ones; showing and hiding is left to CanvasGroupBased.
 */
#include "ui/LosingScreen.h"

#include "ui/PlaceholderJournal.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void LosingScreen::Enable(bool enabled) { CanvasGroupBased::Enable(enabled); }

void LosingScreen::SetKilledEnemiesCount(int count) {
    PlaceholderJournal::Record("LosingScreen.SetKilledEnemiesCount(" + std::to_string(count) + ")");
    // Kept even when no label is set; 12 gives "TOTAL KILLS: 12".
    killedEnemiesCountText = "TOTAL KILLS: " + std::to_string(count);
    if (Platform::Text* label = killsText.Get()) label->SetString(killedEnemiesCountText);
}

void LosingScreen::Describe(Platform::TypeBuilder<LosingScreen>& t) {
    DescribePanel(t);
    t.Field("restartZeButton", &LosingScreen::restartZeButton);
    t.Field("killsText", &LosingScreen::killsText);
}

}  // namespace Gameplay
