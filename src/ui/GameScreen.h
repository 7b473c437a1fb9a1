#pragma once
#include "platform/TypeBuilder.h"
// The in-game display. For now it keeps the texts and counts it is asked to show; banners, the
// damage overlay and the enemy bar come with the display's own work.
#include <string>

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

    /// What the display shows: coins, level number, turret counter, enemy counts.
    const std::string& CoinsText() const { return coinsText; }
    const std::string& CurrentLevelText() const { return currentLevel; }
    const std::string& ConstructionsCountText() const { return constructionsCountText; }
    int TotalEnemiesCount() const { return totalEnemiesCount; }
    int KilledEnemiesCount() const { return killedEnemiesCount; }

private:
    void Note(const std::string& request, int value) const;

    Platform::Ref<ZeButton> restartZeButton;
    Platform::Ref<CanvasGroupBased> constructionsCountContainer;
    std::string coinsText;
    std::string currentLevel;
    std::string constructionsCountText;
    int totalEnemiesCount = 0;
    int killedEnemiesCount = 0;
    int totalConstructionsCount = 0;
    int currentConstructionsCount = 0;
};

}  // namespace Gameplay
