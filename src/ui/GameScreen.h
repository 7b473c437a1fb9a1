#pragma once
// The display over the running level: level number, wave banner, two hint banners, coins, the
// turret-site counter of the zone, a bar of the level's killed enemies and a restart button, and
// a standing hint line that says what to do now for as long as it holds.
// It decides nothing: the game controller feeds it counts when the level raises its events.
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/TypeBuilder.h"
#include "ui/CanvasGroupBased.h"
#include "ui/DamageOverlay.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class GameScreen : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<GameScreen>& t);

    using CanvasGroupBased::Enable;
    /// Resets the banners, shows the counter panel, shows or hides the screen at once, writes
    /// both level texts and, when showing, pulses the level banner.
    void Enable(bool enabled) override;
    /// Plays the damage flash.
    void ShowDamage();
    /// Writes "WAVE n" (n counted from 1 within the zone) and pulses the wave banner.
    void ShowWaveNumber(int waveNumber);
    /// Pulses the next-position banner; its wording is screen data.
    void GoToNextPositionText();
    /// Pulses the helicopter banner; its wording is screen data.
    void GoToTheHelicopterText();
    /// Shows `text` on the hint line until another hint replaces it; an empty text fades it out.
    void ShowHint(const std::string& text);
    /// Writes the coin count, nothing else.
    void UpdateCoinsText();
    /// Stores the level's enemy total, sets the killed count to 0 and updates the bar.
    void SetTotalEnemiesCount(int totalEnemiesCount);
    /// Stores the level's kill count, then writes the coins and updates the bar.
    void UpdateKilledEnemiesCount(int currentKilledEnemiesCount);
    /// Stores the zone's turret allowance, sets the built count to 0 and writes the counter.
    void SetTotalConstructionsCount(int totalConstructionsCount);
    /// Stores how many turrets of the zone are built and writes the counter.
    void SetCurrentConstructionsCount(int currentConstructionsCount);
    /// Writes the bare level number into the level banner (Enable adds the "LEVEL " prefix).
    void UpdateCurrentLevelText();
    /// Writes "built/available" into the counter.
    void UpdateCurrentConstructionsCountText();
    /// Fills the bar with killed ÷ total (empty while the total is 0).
    void UpdateEnemiesProgressbar();
    /// Share of the level's enemies killed, 0..1; 0 while the total is 0.
    float GetProgress() const;

    /// The restart button.
    ZeButton* RestartZeButton() const { return restartZeButton.Get(); }
    /// The panel around the turret-site counter.
    CanvasGroupBased* ConstructionsCountContainer() const { return constructionsCountContainer.Get(); }

    /// The counts the display holds.
    int TotalEnemiesCount() const { return totalEnemiesCount; }
    int CurrentKilledEnemiesCount() const { return currentKilledEnemiesCount; }
    int TotalConstructionsCount() const { return totalConstructionsCount; }
    int CurrentConstructionsCount() const { return currentConstructionsCount; }

    /// Every widget the display drives, for screens built in code; each may be null.
    struct Widgets {
        DamageOverlay* damageOverlay = nullptr;
        Platform::Text* currentLevel = nullptr;
        Platform::Text* goToNextPosition = nullptr;
        Platform::Text* goToTheHelicopter = nullptr;
        Platform::Text* wave = nullptr;
        Platform::Text* currentLevelOnProgressbar = nullptr;
        Platform::Image* enemiesProgressbar = nullptr;
        CanvasGroupBased* constructionsCountContainer = nullptr;
        Platform::Text* constructionsCountText = nullptr;
        Platform::Text* coinsText = nullptr;
        ZeButton* restartZeButton = nullptr;
        CanvasGroupBased* hintPanel = nullptr;
        Platform::Text* hintText = nullptr;
    };
    /// Links every widget at once (nulls included).
    void SetWidgets(const Widgets& widgets);
    /// Links the restart button alone.
    void SetRestartZeButton(ZeButton* value) { restartZeButton = Platform::Ref<ZeButton>(value); }
    /// Links the counter panel alone.
    void SetConstructionsCountContainer(CanvasGroupBased* value) {
        constructionsCountContainer = Platform::Ref<CanvasGroupBased>(value);
    }

    /// A banner grows to this many times its normal size before it vanishes.
    static constexpr float PULSE_SCALE = 1.5f;
    /// Seconds a banner grows, then seconds it shrinks to nothing.
    static constexpr float PULSE_GROW_SECONDS = 2.0f;
    static constexpr float PULSE_SHRINK_SECONDS = 0.5f;
    /// Seconds of the hint line's fades; a new hint pops from this size back to its own.
    static constexpr float HINT_FADE_SECONDS = 0.25f;
    static constexpr float HINT_POP_SCALE = 1.15f;
    /// Seconds a banner takes to fade back in once the site item that crossed its row is gone.
    static constexpr float BANNER_YIELD_SECONDS = 0.15f;

    /// The folder of the site items (build, upgrade, health) that banners keep clear of; null: none.
    void SetSiteItems(Platform::SceneObject* folder) { siteItems = Platform::Ref<Platform::SceneObject>(folder); }

protected:
    /// A banner whose row a shown site item crosses hides until the item goes: the item is
    /// the one to act on, and on a short landscape screen there is no free row beside it.
    void LateUpdate() override;

private:
    bool CrossesASiteItem(const Platform::SceneObject& banner) const;
    void Pulse(const Platform::Ref<Platform::Text>& banner) const;
    void ResetScale(const Platform::Ref<Platform::Text>& banner, float scale) const;
    static void Write(const Platform::Ref<Platform::Text>& label, std::string text);

    Platform::Ref<DamageOverlay> damageOverlay;
    Platform::Ref<Platform::Text> currentLevel;
    Platform::Ref<Platform::Text> goToNextPosition;
    Platform::Ref<Platform::Text> goToTheHelicopter;
    Platform::Ref<Platform::Text> wave;
    Platform::Ref<Platform::Text> currentLevelOnProgressbar;
    Platform::Ref<Platform::Image> enemiesProgressbar;
    Platform::Ref<CanvasGroupBased> constructionsCountContainer;
    Platform::Ref<Platform::Text> constructionsCountText;
    Platform::Ref<Platform::Text> coinsText;
    Platform::Ref<ZeButton> restartZeButton;
    Platform::Ref<CanvasGroupBased> hintPanel;
    Platform::Ref<Platform::Text> hintText;
    Platform::Ref<Platform::SceneObject> siteItems;
    // Each banner's panel group (level, wave, next position, helicopter), found once per label.
    static constexpr std::size_t BANNERS = 4;
    Platform::Ref<Platform::PanelGroup> bannerGroups[BANNERS];
    int totalEnemiesCount = 0;
    int currentKilledEnemiesCount = 0;
    int totalConstructionsCount = 0;
    int currentConstructionsCount = 0;
};

}  // namespace Gameplay
