/*
 * Freezes and resumes the game through the scene's time scale, with `paused` guarding both
 * directions. Start subscribes to the controls, so the references must be set before it runs. The
 * sound, volume and shake handlers write to the settings first, then ShowSettings reads every
 * setting back into the labels and sliders, so the menu holds no copy of its own. The game
 * screen's OnEnableAll shows or hides the pause button and ends a pause when that screen goes.
 */
#include "ui/PauseMenu.h"

#include <cmath>

#include "progress/Settings.h"
#include "platform/Audio.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/GameScreen.h"
#include "ui/ShakeSetting.h"
#include "ui/SoundSettings.h"
#include "ui/VibroButton.h"
#include "ui/VolumeSlider.h"
#include "ui/ZeButton.h"

namespace Gameplay {

namespace {
// Settings hold whole percents, while the sliders work in fractions of 1.
constexpr float PERCENT = 100.0f;

// Opacity alone would leave an unseen panel catching taps, so all three are switched together.
void Show(Platform::PanelGroup* group, bool shown) {
    if (!group) return;
    group->SetOpacity(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksPointerHits(shown);
}
}  // namespace

// Only stores references: controls linked after Start would get no handlers. Each reference is
// overwritten, so a field left null in `l` drops one set earlier.
void PauseMenu::Link(const Links& l) {
    gameScreen = Platform::Ref<Gameplay::GameScreen>(l.gameScreen);
    pauseButtonGroup = Platform::Ref<Platform::PanelGroup>(l.pauseButtonGroup);
    pauseButton = Platform::Ref<ZeButton>(l.pauseButton);
    overlay = Platform::Ref<Platform::PanelGroup>(l.overlay);
    resumeButton = Platform::Ref<ZeButton>(l.resumeButton);
    restartButton = Platform::Ref<ZeButton>(l.restartButton);
    soundButton = Platform::Ref<ZeButton>(l.soundButton);
    soundLabel = Platform::Ref<Platform::Text>(l.soundLabel);
    vibrationButton = Platform::Ref<VibroButton>(l.vibrationButton);
    vibrationLabel = Platform::Ref<Platform::Text>(l.vibrationLabel);
    volumeSlider = Platform::Ref<VolumeSlider>(l.volumeSlider);
    musicSlider = Platform::Ref<VolumeSlider>(l.musicSlider);
    shakeButton = Platform::Ref<ZeButton>(l.shakeButton);
    shakeLabel = Platform::Ref<Platform::Text>(l.shakeLabel);
}

void PauseMenu::Start() {
    if (pauseButton) pauseButton->OnClick.Subscribe(this, &PauseMenu::Pause);
    if (resumeButton) resumeButton->OnClick.Subscribe(this, &PauseMenu::Resume);
    if (restartButton) restartButton->OnClick.Subscribe(this, &PauseMenu::Restart);
    if (soundButton) soundButton->OnClick.Subscribe(this, &PauseMenu::ToggleSound);
    if (vibrationButton) vibrationButton->OnChanged.Subscribe(this, &PauseMenu::VibrationButton_OnChanged);
    if (volumeSlider) volumeSlider->OnValueChanged.Subscribe(this, &PauseMenu::VolumeSlider_OnValueChanged);
    if (musicSlider) musicSlider->OnValueChanged.Subscribe(this, &PauseMenu::MusicSlider_OnValueChanged);
    if (shakeButton) shakeButton->OnClick.Subscribe(this, &PauseMenu::ToggleShake);
    if (gameScreen) gameScreen->OnEnableAll.Subscribe(this, &PauseMenu::GameScreen_OnEnableAll);
    // The game screen may already be up by now, so its state is asked for instead of waiting for
    // the next OnEnableAll.
    ShowOverlay(false);
    ShowPauseButton(GameScreenShown());
    ShowSettings();
}

// Update still runs while game time stands still; only the frame time is 0.
void PauseMenu::Update() {
    const auto& keyboard = Platform::Services::Get().keyboard;
    if (keyboard && keyboard->WentDown(Platform::Key::Escape)) Toggle();
}

// A menu that goes away must not leave the game frozen behind it.
void PauseMenu::OnDestroy() {
    // Undoes the time scale and the ducked music only if this menu set them; panels are left as
    // they are.
    if (paused) {
        GetScene().SetTimeScale(1.0f);
        Platform::CurrentAudio().SetMusicDucked(false);
    }
    paused = false;
}

// A missing game screen counts as hidden, so Pause then does nothing.
bool PauseMenu::GameScreenShown() const { return gameScreen && gameScreen->IsShown(); }

void PauseMenu::Pause() {
    // Without the second test, Esc could freeze the game when there is no game screen left whose
    // hiding would end the pause.
    if (paused || !GameScreenShown()) return;
    paused = true;
    GetScene().SetTimeScale(0.0f);
    Platform::CurrentAudio().SetMusicDucked(true);
    ShowSettings();
    ShowPauseButton(false);
    ShowOverlay(true);
}

void PauseMenu::Resume() {
    // GameScreen_OnEnableAll calls this at every hide, paused or not; the guard keeps those calls
    // from resetting the time scale.
    if (!paused) return;
    paused = false;
    GetScene().SetTimeScale(1.0f);
    Platform::CurrentAudio().SetMusicDucked(false);
    ShowOverlay(false);
    // The game screen's hiding may be what ended the pause, so the button returns only if that
    // screen is still up.
    ShowPauseButton(GameScreenShown());
    SoundSettings::Save();
}

void PauseMenu::Restart() {
    if (!paused) return;
    // Resume goes first, so the restart click is handled with time running and the pause over.
    // With no restart button this is just a Resume.
    Resume();
    ZeButton* restart = gameScreen ? gameScreen->RestartZeButton() : nullptr;
    if (restart) restart->Click();
}

void PauseMenu::Toggle() {
    if (paused) Resume();
    else Pause();
}

void PauseMenu::ToggleSound() {
    SoundSettings::SetSoundOn(!SoundSettings::SoundOn());
    ShowSettings();
}

// The toggle flips the setting itself and tells us; without one the menu flips it alone.
void PauseMenu::ToggleVibration() {
    if (VibroButton* toggle = vibrationButton.Get()) {
        // The label is refreshed through VibrationButton_OnChanged, hence no ShowSettings on this
        // path.
        toggle->Click();
        return;
    }
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    ShowSettings();
}

void PauseMenu::VibrationButton_OnChanged(bool) { ShowSettings(); }

void PauseMenu::VolumeSlider_OnValueChanged(float value) {
    // Rounded, not cut: 0.426 is stored as 43, where a bare cast would give 42.
    SoundSettings::SetVolume(static_cast<int>(std::lround(value * PERCENT)));
    ShowSettings();
}

void PauseMenu::MusicSlider_OnValueChanged(float value) {
    SoundSettings::SetMusicVolume(static_cast<int>(std::lround(value * PERCENT)));
    ShowSettings();
}

void PauseMenu::ToggleShake() {
    ShakeSetting::Set(!ShakeSetting::On());
    ShowSettings();
}

// The game screen went away (the level ended, even by a development key while paused): so does the pause.
void PauseMenu::GameScreen_OnEnableAll(bool shown) {
    // Resume clears `paused` before the next line reads it. If the screen reports itself shown
    // during a pause, the pause button stays hidden.
    if (!shown) Resume();
    ShowPauseButton(shown && !paused);
}

void PauseMenu::ShowOverlay(bool shown) { Show(overlay.Get(), shown); }

void PauseMenu::ShowPauseButton(bool shown) {
    Show(pauseButtonGroup.Get(), shown);
    // The button is switched as well as its group, so it follows even when no group is set.
    if (pauseButton) pauseButton->SetInteractable(shown);
}

void PauseMenu::ShowSettings() {
    if (soundLabel) soundLabel->SetString(SoundSettings::SoundOn() ? "SOUND: ON" : "SOUND: OFF");
    if (vibrationLabel) vibrationLabel->SetString(Settings::VibrationEnabled() ? "VIBRATION: ON" : "VIBRATION: OFF");
    if (vibrationButton) vibrationButton->Refresh();
    // 43 is shown as 0.43, which the slider's handler would round back to 43, so showing a volume
    // does not shift it.
    if (volumeSlider) volumeSlider->SetValue(static_cast<float>(SoundSettings::Volume()) / PERCENT);
    if (musicSlider) musicSlider->SetValue(static_cast<float>(SoundSettings::MusicVolume()) / PERCENT);
    if (shakeLabel) shakeLabel->SetString(ShakeSetting::On() ? "SCREEN SHAKE: ON" : "SCREEN SHAKE: OFF");
}

void PauseMenu::Describe(Platform::TypeBuilder<PauseMenu>& t) {
    t.Field("gameScreen", &PauseMenu::gameScreen);
    t.Field("pauseButtonGroup", &PauseMenu::pauseButtonGroup);
    t.Field("pauseButton", &PauseMenu::pauseButton);
    t.Field("overlay", &PauseMenu::overlay);
    t.Field("resumeButton", &PauseMenu::resumeButton);
    t.Field("restartButton", &PauseMenu::restartButton);
    t.Field("soundButton", &PauseMenu::soundButton);
    t.Field("soundLabel", &PauseMenu::soundLabel);
    t.Field("vibrationButton", &PauseMenu::vibrationButton);
    t.Field("vibrationLabel", &PauseMenu::vibrationLabel);
    t.Field("volumeSlider", &PauseMenu::volumeSlider);
    t.Field("musicSlider", &PauseMenu::musicSlider);
    t.Field("shakeButton", &PauseMenu::shakeButton);
    t.Field("shakeLabel", &PauseMenu::shakeLabel);
    // Only these two are required: without the game screen Pause always refuses, and without the
    // overlay the game would stop with no menu to be seen.
    t.Limit([](const PauseMenu& m, Platform::DataIssues& issues) {
        if (!m.gameScreen) issues.Fail("/gameScreen", "the game screen is required: the pause lives on it");
        if (!m.overlay) issues.Fail("/overlay", "the overlay's panel group is required");
    });
}

}  // namespace Gameplay
