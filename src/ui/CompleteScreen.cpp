#include "ui/CompleteScreen.h"

#include "ui/PlaceholderJournal.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void CompleteScreen::Enable(bool enabled) { CanvasGroupBased::Enable(enabled); }

void CompleteScreen::SetKilledEnemiesCount(int count) {
    PlaceholderJournal::Record("CompleteScreen.SetKilledEnemiesCount(" + std::to_string(count) + ")");
    killedEnemiesCountText = "TOTAL KILLS: " + std::to_string(count);
    if (Platform::Text* label = killsText.Get()) label->SetString(killedEnemiesCountText);
}

void CompleteScreen::Describe(Platform::TypeBuilder<CompleteScreen>& t) {
    DescribePanel(t);
    t.Field("completeZeButton", &CompleteScreen::completeZeButton);
    t.Field("killsText", &CompleteScreen::killsText);
}

}  // namespace Gameplay
