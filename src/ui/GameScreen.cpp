#include "ui/GameScreen.h"

#include "flow/Statistics.h"
#include "ui/PlaceholderJournal.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void GameScreen::Note(const std::string& request, int value) const {
    PlaceholderJournal::Record("GameScreen." + request + "(" + std::to_string(value) + ")");
}

void GameScreen::Enable(bool enabled) {
    CanvasGroupBased::Enable(enabled);
    currentLevel = std::to_string(Statistics::Level());
}

void GameScreen::ShowDamage() { PlaceholderJournal::Record("GameScreen.ShowDamage()"); }

void GameScreen::ShowWaveNumber(int waveNumber) { Note("ShowWaveNumber", waveNumber); }

void GameScreen::GoToNextPositionText() { PlaceholderJournal::Record("GameScreen.GoToNextPositionText()"); }

void GameScreen::GoToTheHelicopterText() { PlaceholderJournal::Record("GameScreen.GoToTheHelicopterText()"); }

void GameScreen::UpdateCoinsText() {
    coinsText = std::to_string(Statistics::Coins);
    Note("UpdateCoinsText", Statistics::Coins);
}

void GameScreen::SetTotalEnemiesCount(int value) {
    Note("SetTotalEnemiesCount", value);
    totalEnemiesCount = value;
    killedEnemiesCount = 0;
}

void GameScreen::UpdateKilledEnemiesCount(int value) {
    Note("UpdateKilledEnemiesCount", value);
    killedEnemiesCount = value;
    coinsText = std::to_string(Statistics::Coins);
}

void GameScreen::SetTotalConstructionsCount(int value) {
    Note("SetTotalConstructionsCount", value);
    totalConstructionsCount = value;
    currentConstructionsCount = 0;
    constructionsCountText = std::to_string(currentConstructionsCount) + "/" + std::to_string(totalConstructionsCount);
}

void GameScreen::SetCurrentConstructionsCount(int value) {
    Note("SetCurrentConstructionsCount", value);
    currentConstructionsCount = value;
    constructionsCountText = std::to_string(currentConstructionsCount) + "/" + std::to_string(totalConstructionsCount);
}

void GameScreen::UpdateCurrentLevelText() {
    currentLevel = std::to_string(Statistics::Level());
    Note("UpdateCurrentLevelText", Statistics::Level());
}

void GameScreen::Describe(Platform::TypeBuilder<GameScreen>& t) {
    DescribePanel(t);
    t.Field("restartZeButton", &GameScreen::restartZeButton);
    t.Field("constructionsCountContainer", &GameScreen::constructionsCountContainer);
}

}  // namespace Gameplay
