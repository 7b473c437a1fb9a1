#include "ui/GameScreen.h"

#include "flow/Statistics.h"
#include "ui/PlaceholderJournal.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void GameScreen::Note(const std::string& request, int value) const {
    PlaceholderJournal::Record("GameScreen." + request + "(" + std::to_string(value) + ")");
}

void GameScreen::SetLabels(const Labels& labels) {
    levelText = Platform::Ref<Platform::Text>(labels.level);
    coinsLabel = Platform::Ref<Platform::Text>(labels.coins);
    killsText = Platform::Ref<Platform::Text>(labels.kills);
    turretsText = Platform::Ref<Platform::Text>(labels.turrets);
    bannerText = Platform::Ref<Platform::Text>(labels.banner);
}

void GameScreen::Write(const Platform::Ref<Platform::Text>& label, const std::string& text) {
    if (Platform::Text* l = label.Get()) l->SetString(text);
}

void GameScreen::WriteLevel() { Write(levelText, currentLevel); }

void GameScreen::WriteCoins() { Write(coinsLabel, coinsText); }

void GameScreen::WriteKills() {
    Write(killsText, std::to_string(killedEnemiesCount) + "/" + std::to_string(totalEnemiesCount));
}

void GameScreen::WriteTurrets() { Write(turretsText, constructionsCountText); }

// The pulse comes later; for now a banner simply stays until the next one or the next show.
void GameScreen::ShowBanner(std::string text) {
    banner = std::move(text);
    Write(bannerText, banner);
}

// Showing or hiding clears the banners and writes the level banner with its prefix.
void GameScreen::Enable(bool enabled) {
    ShowBanner("");
    CanvasGroupBased::Enable(enabled);
    currentLevel = "LEVEL " + std::to_string(Statistics::Level());
    WriteLevel();
}

void GameScreen::ShowDamage() { PlaceholderJournal::Record("GameScreen.ShowDamage()"); }

void GameScreen::ShowWaveNumber(int waveNumber) {
    Note("ShowWaveNumber", waveNumber);
    ShowBanner("WAVE " + std::to_string(waveNumber));
}

void GameScreen::GoToNextPositionText() {
    PlaceholderJournal::Record("GameScreen.GoToNextPositionText()");
    ShowBanner(goToNextPositionWording);
}

void GameScreen::GoToTheHelicopterText() {
    PlaceholderJournal::Record("GameScreen.GoToTheHelicopterText()");
    ShowBanner(goToTheHelicopterWording);
}

void GameScreen::UpdateCoinsText() {
    coinsText = std::to_string(Statistics::Coins);
    WriteCoins();
    Note("UpdateCoinsText", Statistics::Coins);
}

void GameScreen::SetTotalEnemiesCount(int value) {
    Note("SetTotalEnemiesCount", value);
    totalEnemiesCount = value;
    killedEnemiesCount = 0;
    WriteKills();
}

void GameScreen::UpdateKilledEnemiesCount(int value) {
    Note("UpdateKilledEnemiesCount", value);
    killedEnemiesCount = value;
    coinsText = std::to_string(Statistics::Coins);
    WriteCoins();
    WriteKills();
}

void GameScreen::SetTotalConstructionsCount(int value) {
    Note("SetTotalConstructionsCount", value);
    totalConstructionsCount = value;
    currentConstructionsCount = 0;
    constructionsCountText = std::to_string(currentConstructionsCount) + "/" + std::to_string(totalConstructionsCount);
    WriteTurrets();
}

void GameScreen::SetCurrentConstructionsCount(int value) {
    Note("SetCurrentConstructionsCount", value);
    currentConstructionsCount = value;
    constructionsCountText = std::to_string(currentConstructionsCount) + "/" + std::to_string(totalConstructionsCount);
    WriteTurrets();
}

void GameScreen::UpdateCurrentLevelText() {
    currentLevel = std::to_string(Statistics::Level());
    WriteLevel();
    Note("UpdateCurrentLevelText", Statistics::Level());
}

void GameScreen::Describe(Platform::TypeBuilder<GameScreen>& t) {
    DescribePanel(t);
    t.Field("restartZeButton", &GameScreen::restartZeButton);
    t.Field("constructionsCountContainer", &GameScreen::constructionsCountContainer);
    t.Field("levelText", &GameScreen::levelText);
    t.Field("coinsText", &GameScreen::coinsLabel);
    t.Field("killsText", &GameScreen::killsText);
    t.Field("turretsText", &GameScreen::turretsText);
    t.Field("bannerText", &GameScreen::bannerText);
    t.Field("goToNextPositionWording", &GameScreen::goToNextPositionWording);
    t.Field("goToTheHelicopterWording", &GameScreen::goToTheHelicopterWording);
}

}  // namespace Gameplay
