#pragma once
// The in-game display. For now it keeps the texts and counts it is asked to show and writes them
// into its labels where the screen has them; the banner pulses, the damage overlay and the enemy
// bar come with the display's own work.
#include <string>

#include "platform/Text.h"
#include "platform/TypeBuilder.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class GameScreen : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<GameScreen>& t);

    using CanvasGroupBased::Enable;
    /// Shows or hides the display at once and writes the level text.
    void Enable(bool enabled) override;
    /// Plays the damage overlay.
    void ShowDamage();
    /// Sets the wave text (1-based within the zone) and plays the wave banner.
    void ShowWaveNumber(int waveNumber);
    /// Plays the "go to the next position" banner.
    void GoToNextPositionText();
    /// Plays the "go to the helicopter" banner.
    void GoToTheHelicopterText();
    /// Writes the coin count.
    void UpdateCoinsText();
    /// Stores the level's enemy total and sets the killed count to 0.
    void SetTotalEnemiesCount(int totalEnemiesCount);
    /// Stores the level's kill count and refreshes the coins and the bar.
    void UpdateKilledEnemiesCount(int currentKilledEnemiesCount);
    /// Stores the zone's turret allowance and sets the built count to 0.
    void SetTotalConstructionsCount(int totalConstructionsCount);
    /// Stores how many turrets of the zone are built.
    void SetCurrentConstructionsCount(int currentConstructionsCount);
    /// Writes the shown level number.
    void UpdateCurrentLevelText();

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    /// The turret counter panel.
    CanvasGroupBased* ConstructionsCountContainer() const { return constructionsCountContainer.Get(); }
    /// Authored links, for screens built in code.
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    void SetConstructionsCountContainer(CanvasGroupBased* value) {
        constructionsCountContainer = Platform::Ref<CanvasGroupBased>(value);
    }

    /// Labels the display writes into; each may be absent.
    struct Labels {
        Platform::Text* level = nullptr;
        Platform::Text* coins = nullptr;
        Platform::Text* kills = nullptr;
        Platform::Text* turrets = nullptr;
        Platform::Text* banner = nullptr;
    };
    /// Authored labels, for screens built in code.
    void SetLabels(const Labels& labels);

    /// Banner wordings of the two hints, screen data.
    static constexpr const char* DEFAULT_NEXT_POSITION_WORDING = "GO TO THE NEXT POSITION";
    static constexpr const char* DEFAULT_HELICOPTER_WORDING = "GO TO THE HELICOPTER";

    /// What the display shows: coins, level number, turret counter, enemy counts, the banner.
    const std::string& CoinsText() const { return coinsText; }
    const std::string& CurrentLevelText() const { return currentLevel; }
    const std::string& ConstructionsCountText() const { return constructionsCountText; }
    int TotalEnemiesCount() const { return totalEnemiesCount; }
    int KilledEnemiesCount() const { return killedEnemiesCount; }
    const std::string& BannerText() const { return banner; }

private:
    void Note(const std::string& request, int value) const;
    void ShowBanner(std::string text);
    void WriteLevel();
    void WriteCoins();
    void WriteKills();
    void WriteTurrets();
    static void Write(const Platform::Ref<Platform::Text>& label, const std::string& text);

    Platform::Ref<ZeButton> restartZeButton;
    Platform::Ref<CanvasGroupBased> constructionsCountContainer;
    std::string coinsText;
    std::string currentLevel;
    std::string constructionsCountText;
    std::string banner;
    std::string goToNextPositionWording = DEFAULT_NEXT_POSITION_WORDING;
    std::string goToTheHelicopterWording = DEFAULT_HELICOPTER_WORDING;
    Platform::Ref<Platform::Text> levelText;
    Platform::Ref<Platform::Text> coinsLabel;
    Platform::Ref<Platform::Text> killsText;
    Platform::Ref<Platform::Text> turretsText;
    Platform::Ref<Platform::Text> bannerText;
    int totalEnemiesCount = 0;
    int killedEnemiesCount = 0;
    int totalConstructionsCount = 0;
    int currentConstructionsCount = 0;
};

}  // namespace Gameplay
