#pragma once
// The pause: a button on the game screen's corner, the Esc key or the window losing focus stop
// game time (the scene's time scale goes to 0) and show the overlay, which still takes taps:
// resume, restart (the game screen's own restart button, so the game controller restarts as it
// always does), the vibration toggle (a VibroButton with its on and off pictures), the sound switch, the volume slider,
// the music's own volume slider and the camera shake switch. The music plays softly while paused. The pause button
// shows only while the game screen does; when the game screen goes, the pause ends.
#include "platform/Component.h"
#include "platform/PanelGroup.h"
#include "platform/Text.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class GameScreen;
class VibroButton;
class VolumeSlider;
class ZeButton;

class PauseMenu : public Platform::Component {
public:
    /// Authored fields: see Describe in the source; every button, label and the slider are optional.
    static void Describe(Platform::TypeBuilder<PauseMenu>& t);

    /// Stops game time and shows the overlay; ignored while paused or while the game screen is hidden.
    void Pause();
    /// Hides the overlay, lets game time run again and saves the settings; ignored unless paused.
    void Resume();
    /// Resumes and restarts the level through the game screen's restart button.
    void Restart();
    /// Pauses when running, resumes when paused (the Esc key).
    void Toggle();
    /// Switches sound on or off, and shows it.
    void ToggleSound();
    /// Switches vibration on or off through the vibration toggle (its picture and its buzz), and shows it.
    void ToggleVibration();
    /// True while the overlay is up and game time stands still.
    bool Paused() const { return paused; }

    /// What the menu drives; authored menus get these from their data.
    struct Links {
        Gameplay::GameScreen* gameScreen = nullptr;
        Platform::PanelGroup* pauseButtonGroup = nullptr;
        ZeButton* pauseButton = nullptr;
        Platform::PanelGroup* overlay = nullptr;
        ZeButton* resumeButton = nullptr;
        ZeButton* restartButton = nullptr;
        ZeButton* soundButton = nullptr;
        Platform::Text* soundLabel = nullptr;
        VibroButton* vibrationButton = nullptr;
        Platform::Text* vibrationLabel = nullptr;
        VolumeSlider* volumeSlider = nullptr;
        VolumeSlider* musicSlider = nullptr;
        ZeButton* shakeButton = nullptr;
        Platform::Text* shakeLabel = nullptr;
    };
    /// Wires a menu built in code; call before its first frame.
    void Link(const Links& links);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void GameScreen_OnEnableAll(bool shown);
    void VolumeSlider_OnValueChanged(float value);
    void MusicSlider_OnValueChanged(float value);
    void ToggleShake();
    void VibrationButton_OnChanged(bool enabled);
    void ShowOverlay(bool shown);
    void ShowPauseButton(bool shown);
    void ShowSettings();
    bool GameScreenShown() const;

    Platform::Ref<Gameplay::GameScreen> gameScreen;
    Platform::Ref<Platform::PanelGroup> pauseButtonGroup;
    Platform::Ref<ZeButton> pauseButton;
    Platform::Ref<Platform::PanelGroup> overlay;
    Platform::Ref<ZeButton> resumeButton;
    Platform::Ref<ZeButton> restartButton;
    Platform::Ref<ZeButton> soundButton;
    Platform::Ref<Platform::Text> soundLabel;
    Platform::Ref<VibroButton> vibrationButton;
    Platform::Ref<Platform::Text> vibrationLabel;
    Platform::Ref<VolumeSlider> volumeSlider;
    Platform::Ref<VolumeSlider> musicSlider;
    Platform::Ref<ZeButton> shakeButton;
    Platform::Ref<Platform::Text> shakeLabel;
    bool paused = false;
};

}  // namespace Gameplay
