/*
 * Plays the main scene in a test world and checks which sound clips are heard, how the pause menu
 * stops and restarts the game clock, and how its controls change sound, volume and vibration. The
 * shared fixture builds the scene and links the cues and the menu to it; tests then drive it by
 * ticks, clicks and key presses and read the outcome from the recording audio, haptic and
 * preference services. A level shows only after two ticks, so nearly every test starts with them.
 * Settings that must be in force from the start are stored before the scene is built. The last
 * test works without the fixture, on a real file.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <unistd.h>

#include <filesystem>

#include "app/common/FilePreferenceStore.h"
#include "flow/FlowFixture.h"
#include "progress/Settings.h"
#include "platform/Audio.h"
#include "platform/PanelGroup.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "platform/Tween.h"
#include "ui/PauseMenu.h"
#include "events/GlobalEvents.h"
#include "flow/SoundCues.h"
#include "ui/SoundSettings.h"
#include "ui/VibroButton.h"
#include "ui/VolumeSlider.h"

using namespace FlowTest;

namespace {

// Zone 0: 2 sites, 2 to build, 2 enemies, a barrel and a barrier; zone 1: 1 site, 1 to build, 1 enemy.
LevelPlan Plan(std::string name) {
    LevelPlan plan;
    plan.name = std::move(name);
    // The exact counts in the tests rest on these numbers: building out zone 0 gives 2 "build"
    // clips and its 2 enemies give 2 "enemy_death" clips.
    plan.zones = {ZonePlan{2, 2, 2, 1, 1}, ZonePlan{1, 1, 1, 0, 0}};
    return plan;
}

// The main scene of the flow tests with the sound cues and the pause menu beside the screens.
class SoundAndPauseTest : public ::testing::Test, public FlowTestBase {
protected:
    // The building lives in Make so that a derived fixture can store settings first and then call
    // it.
    void SetUp() override { Make(); }
    void Make() {
        main = std::make_unique<MainScene>(scene, std::vector<Platform::TemplateRef>{MakeLevel(Plan("Level 0")),
                                                                                     MakeLevel(Plan("Level 1"))});
        SceneObject* ui = scene.Find("UI");
        cues = scene.CreateObject("Sound Cues")->AddComponent<SoundCues>();
        // The cues are linked to the manager, not to one level, so a level loaded later by a
        // restart is heard too.
        cues->Link(main->manager);
        SceneObject* pauseObject = scene.CreateObject("Pause Button", ui);
        pauseGroup = pauseObject->AddComponent<Platform::PanelGroup>();
        pauseButton = pauseObject->AddComponent<ZeButton>();
        SceneObject* overlayObject = scene.CreateObject("Pause Menu", ui);
        overlay = overlayObject->AddComponent<Platform::PanelGroup>();
        resume = scene.CreateObject("Resume", overlayObject)->AddComponent<ZeButton>();
        restart = scene.CreateObject("Restart", overlayObject)->AddComponent<ZeButton>();
        SceneObject* soundObject = scene.CreateObject("Sound", overlayObject);
        sound = soundObject->AddComponent<ZeButton>();
        soundLabel = scene.CreateObject("Label", soundObject)->AddComponent<Platform::Text>();
        SceneObject* vibrationObject = scene.CreateObject("Vibration", overlayObject);
        vibration = vibrationObject->AddComponent<VibroButton>();
        vibrationLabel = scene.CreateObject("Label", vibrationObject)->AddComponent<Platform::Text>();
        vibrationPicture = scene.CreateObject("Icon", vibrationObject)->AddComponent<Platform::Image>();
        vibration->SetTargetImage(vibrationPicture);
        vibration->SetPictures("VibrationOn", "VibrationOff");
        slider = scene.CreateObject("Volume", overlayObject)->AddComponent<VolumeSlider>();
        menu = overlayObject->AddComponent<PauseMenu>();
        // The order must match the fields of the struct that Link takes. Several neighbours share
        // a type, such as resume, restart and sound, so swapping two of them still compiles and
        // only shows up as a wrong reaction in the tests.
        menu->Link({main->game, pauseGroup, pauseButton, overlay, resume, restart, sound, soundLabel, vibration,
                    vibrationLabel, slider});
    }
    /// The main scene's first frame, then the level's.
    void StartGame() { Tick(2); }
    // Asks the main scene each time, because a restart replaces the level; a reference kept across
    // a restart would refer to the old one.
    Level& level() const { return main->CurrentLevel(); }
    // Counts from the last Clear of the audio service, or from the start of the test if there was
    // none.
    int Heard(const char* clip) const { return services.audio->Count(clip); }

    // Empty until Make has run. As a member of this class it is destroyed before anything the base
    // fixture holds.
    std::unique_ptr<MainScene> main;
    // This pointer and those below refer to components that belong to scene objects; the fixture
    // never deletes them.
    SoundCues* cues = nullptr;
    Platform::PanelGroup* pauseGroup = nullptr;
    ZeButton* pauseButton = nullptr;
    Platform::PanelGroup* overlay = nullptr;
    ZeButton* resume = nullptr;
    ZeButton* restart = nullptr;
    ZeButton* sound = nullptr;
    Platform::Text* soundLabel = nullptr;
    VibroButton* vibration = nullptr;
    Platform::Text* vibrationLabel = nullptr;
    Platform::Image* vibrationPicture = nullptr;
    VolumeSlider* slider = nullptr;
    PauseMenu* menu = nullptr;
};

// --- the sound cues ---

TEST_F(SoundAndPauseTest, BuildsWavesKillsABarrelTheHelicopterAndTheWinAreHeard) {
    StartGame();
    // Drops whatever was played while the level loaded, so the exact counts below cover the fight
    // alone.
    services.audio->Clear();
    BuildTurrets(level(), 0);
    EXPECT_EQ(Heard("build"), 2);
    // Only a lower bound: the test does not fix how often a wave or a portal is announced, unlike
    // the one clip per turret.
    EXPECT_GE(Heard("wave"), 1);
    // The spawner opens its portal and lets its enemies out over a few seconds.
    for (int i = 0; i < 600 && level().EnemiesHandler()->Enemies().size() < 2; ++i) Tick();
    // The wait gives up after 600 ticks instead of hanging; this stops the test there, since the
    // death and coin counts need both enemies.
    ASSERT_EQ(level().EnemiesHandler()->Enemies().size(), 2u);
    EXPECT_GE(Heard("portal"), 1);
    KillEnemies(level());
    EXPECT_EQ(Heard("enemy_death"), 2);
    EXPECT_EQ(Heard("coin"), 2) << "every kill is paid";
    BarrelOf(level(), 0, 0)->SetDamage(1);
    EXPECT_EQ(Heard("barrel"), 1);
    Tick();
    BuildTurrets(level(), 1);
    // Zone 1 has a single enemy, so the wait can end as soon as the list is no longer empty.
    for (int i = 0; i < 600 && level().EnemiesHandler()->Enemies().empty(); ++i) Tick();
    KillEnemies(level());
    Tick();
    EXPECT_EQ(Heard("helicopter"), 1);
    // Clearing the last zone brings the helicopter but not yet the win; that clip comes only when
    // the level is ended by the key press below.
    EXPECT_EQ(Heard("win"), 0);
    Press(Platform::Key::Space);
    EXPECT_EQ(Heard("win"), 1);
    EXPECT_EQ(Heard("loss"), 0);
}

TEST_F(SoundAndPauseTest, ALossAndEveryButtonTapAreHeardAndANewLevelIsHeardOnlyOnce) {
    StartGame();
    Press(Platform::Key::Backspace);
    EXPECT_EQ(Heard("loss"), 1);
    main->losingRestart->Click();
    EXPECT_EQ(Heard("tap"), 1);
    // The restart needs two ticks before the new level can be played, just as the first start
    // does.
    Tick(2);
    // Forgets the loss and the first tap. With a clean count, cues that had subscribed twice to
    // the new level would give 4 "build" clips instead of 2.
    services.audio->Clear();
    BuildTurrets(level(), 0);
    EXPECT_EQ(Heard("build"), 2) << "the restarted level is heard, and the cues listen to it once";
    main->gameRestart->Click();
    EXPECT_EQ(Heard("tap"), 1);
}

// Buttons heard through the bus: one made at any moment taps at its first click, whatever
// happened since, and the cues listen once however long the game goes on.
TEST_F(SoundAndPauseTest, AButtonMadeAfterTheLevelLoadedIsHeardAtItsFirstTapAndTheCuesListenOnce) {
    StartGame();
    services.audio->Clear();
    SceneObject* late = scene.CreateObject("Late Button", scene.Find("UI"));
    ZeButton* button = late->AddComponent<ZeButton>();
    // A new button takes no clicks until its first frame has run, so without this tick the click
    // below would be silent.
    Tick();
    button->Click();
    EXPECT_EQ(Heard("tap"), 1);
    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(Heard("tap"), 1) << "a disabled button taps nothing";
    BuildTurrets(level(), 0);
    for (int i = 0; i < 600 && level().EnemiesHandler()->Enemies().size() < 2; ++i) Tick();
    KillEnemies(level());
    // Checked last, after a new button, a build and a fight, since any of them adding a listener
    // would make each tap sound more than once.
    EXPECT_EQ(GlobalEvents<OnButtonTap>::EventSystemInstance().ListenerCount(), 1u);
}

// One pair of stored settings, with whether a fight played under them should leave any clip in the
// audio record.
struct MuteCase {
    const char* name;
    bool soundOn;
    int volume;
    bool heard;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const MuteCase& c, std::ostream* os) { *os << c.name; }

class SoundSettingsTest : public SoundAndPauseTest, public ::testing::WithParamInterface<MuteCase> {
protected:
    // The stored settings are there before the scene: the cues hand them to the output as they wake.
    void SetUp() override {
        services.preferences->SetInt(SoundSettings::SOUND_ON, GetParam().soundOn ? 1 : 0);
        // Written straight into the store rather than through SoundSettings, so that a value
        // beyond the slider's top of 100, such as 900, really gets there.
        services.preferences->SetInt(SoundSettings::SOUND_VOLUME, GetParam().volume);
        Make();
    }
};

TEST_P(SoundSettingsTest, StoredSettingsDecideWhetherAFightIsHeard) {
    StartGame();
    BuildTurrets(level(), 0);
    KillEnemies(level());
    Press(Platform::Key::Space);
    // One clip of any kind is enough to count as heard; a silent case must leave the list
    // completely empty.
    EXPECT_EQ(!services.audio->PlayedClips().empty(), GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(Cases, SoundSettingsTest,
                         ::testing::Values(MuteCase{"On", true, 80, true}, MuteCase{"Off", false, 80, false},
                                           MuteCase{"SilentVolume", true, 0, false},
                                           MuteCase{"DamagedVolumeReadsClamped", true, 900, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the pause ---

TEST_F(SoundAndPauseTest, ThePauseButtonShowsOnlyWithTheGameScreen) {
    // A single tick runs only the main scene's first frame, which leaves the game screen still
    // hidden; the second tick below brings the level up.
    Tick();
    EXPECT_FALSE(main->game->IsShown());
    EXPECT_FLOAT_EQ(pauseGroup->Opacity(), 0.0f);
    menu->Pause();
    EXPECT_FALSE(menu->Paused()) << "nothing to pause before a level shows";
    Tick();
    ASSERT_TRUE(main->game->IsShown());
    EXPECT_FLOAT_EQ(pauseGroup->Opacity(), 1.0f);
    EXPECT_TRUE(pauseButton->Interactable());
    // The overlay must be both invisible and open to pointer hits passing through, or it would
    // swallow the input meant for the game while not paused.
    EXPECT_FLOAT_EQ(overlay->Opacity(), 0.0f);
    EXPECT_FALSE(overlay->BlocksPointerHits());
}

TEST_F(SoundAndPauseTest, TheButtonAndEscPauseAndResumeTheGameClock) {
    StartGame();
    pauseButton->Click();
    EXPECT_TRUE(menu->Paused());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(overlay->Opacity(), 1.0f);
    EXPECT_TRUE(overlay->Interactable());
    EXPECT_TRUE(overlay->BlocksPointerHits()) << "taps on the overlay must not reach the joystick";
    EXPECT_FLOAT_EQ(pauseGroup->Opacity(), 0.0f);
    const double frozen = scene.GetTime().time;
    // Ticks go on while game time stands still, which is why the Escape press below can still be
    // handled with a time scale of 0.
    Tick(30);
    EXPECT_DOUBLE_EQ(scene.GetTime().time, frozen);
    Press(Platform::Key::Escape);
    EXPECT_FALSE(menu->Paused());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(overlay->Opacity(), 0.0f);
    // A count of exactly 1 also shows that opening the menu saves nothing.
    EXPECT_EQ(services.preferences->SaveCount(), 1) << "closing the menu makes the settings last";
    Press(Platform::Key::Escape);
    EXPECT_TRUE(menu->Paused());
    resume->Click();
    EXPECT_FALSE(menu->Paused());
    EXPECT_FLOAT_EQ(pauseGroup->Opacity(), 1.0f);
}

TEST_F(SoundAndPauseTest, APausedFightStandsStillAndGoesOnWhereItStood) {
    StartGame();
    BuildTurrets(level(), 0);
    SceneObject* marker = scene.CreateObject("Marker");
    // Linear easing moves the marker evenly, 4 units in one second, so any leak of time during the
    // pause would show in its position.
    Platform::Tweens::Move(*marker, Vec3(4.0f, 0.0f, 0.0f), 1.0f).SetEase(Platform::Ease::Linear);
    Tick(25);
    const float x = marker->Position().x;
    menu->Pause();
    Tick(100);
    EXPECT_FLOAT_EQ(marker->Position().x, x);
    KillEnemies(level());
    EXPECT_EQ(Heard("enemy_death"), 2) << "what happens while paused is still heard";
    menu->Resume();
    Tick(25);
    // The two runs of 25 ticks together cover the tween's second. Arriving at 4 shows that the
    // pause held the tween back without ending it.
    EXPECT_FLOAT_EQ(marker->Position().x, 4.0f);
}

TEST_F(SoundAndPauseTest, RestartResumesAndTakesTheGameScreensOwnRestartPath) {
    StartGame();
    // Kept only to compare addresses after the reload; it must not be dereferenced once the level
    // has been replaced.
    const Level* before = &level();
    BuildTurrets(level(), 0);
    menu->Pause();
    restart->Click();
    EXPECT_FALSE(menu->Paused());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1.0f);
    Tick(2);
    EXPECT_NE(&level(), before) << "the controller reloaded the level";
    // The 2 turrets built before the restart are gone, so this is a fresh level and not the old
    // one shown again.
    EXPECT_EQ(level().ConstructionsHandler()->CurrentConstructionsCount(), 0);
}

TEST_F(SoundAndPauseTest, TheLevelEndingWhilePausedEndsThePause) {
    StartGame();
    menu->Pause();
    // The key ends the level even though the clock is stopped. If the pause outlived the game
    // screen, the time scale would stay at 0 with no pause button left to release it.
    Press(Platform::Key::Space);
    EXPECT_FALSE(main->game->IsShown());
    EXPECT_FALSE(menu->Paused());
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(pauseGroup->Opacity(), 0.0f);
    EXPECT_FALSE(pauseButton->Interactable());
}

TEST_F(SoundAndPauseTest, AMenuDestroyedWhilePausedLeavesTheClockRunning) {
    StartGame();
    menu->Pause();
    // The time scale belongs to the scene and outlives the menu, so the menu has to put it back as
    // it goes. The menu pointer is not used after this.
    scene.Destroy(&menu->Object());
    Tick();
    EXPECT_FLOAT_EQ(scene.TimeScale(), 1.0f);
}

TEST_F(SoundAndPauseTest, TheSwitchesAndTheSliderChangeTheOutputAndTheirLabels) {
    StartGame();
    menu->Pause();
    EXPECT_EQ(soundLabel->String(), "SOUND: ON");
    // The test stores no settings, so these are the defaults: sound on and a volume of 80, which
    // the slider holds as 0.8.
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    sound->Click();
    EXPECT_EQ(soundLabel->String(), "SOUND: OFF");
    EXPECT_TRUE(Platform::CurrentAudio().Muted());
    resume->Click();
    // Removes the clips from before the mute, so that an empty list after building proves the
    // silence.
    services.audio->Clear();
    BuildTurrets(level(), 0);
    EXPECT_TRUE(services.audio->PlayedClips().empty()) << "muted: nothing is heard";
    menu->Pause();
    sound->Click();
    EXPECT_FALSE(Platform::CurrentAudio().Muted());
    vibration->Click();
    EXPECT_EQ(vibrationLabel->String(), "VIBRATION: OFF");
    EXPECT_FALSE(Settings::VibrationEnabled());
}

// The overlay's vibration control is the toggle with its pictures: the label, the picture and the
// setting follow each other both ways, the Toggle call goes through the same path, and only the
// switch to on buzzes.
TEST_F(SoundAndPauseTest, TheVibrationToggleShowsItsSettingByLabelAndPicture) {
    StartGame();
    menu->Pause();
    EXPECT_EQ(vibrationLabel->String(), "VIBRATION: ON");
    EXPECT_EQ(vibrationPicture->Picture(), "VibrationOn");
    // Leaves only the buzzes caused by the two switches below, so the final list can be compared
    // exactly.
    services.haptics->Clear();
    vibration->Click();
    EXPECT_EQ(vibrationLabel->String(), "VIBRATION: OFF");
    EXPECT_EQ(vibrationPicture->Picture(), "VibrationOff");
    EXPECT_TRUE(services.haptics->Played().empty());
    menu->ToggleVibration();
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(vibrationLabel->String(), "VIBRATION: ON");
    EXPECT_EQ(vibrationPicture->Picture(), "VibrationOn");
    EXPECT_EQ(services.haptics->Played(), std::vector<Platform::HapticType>{Platform::HapticType::LightImpact});
}

// The slider reads the pointer across its laid-out rectangle.
TEST_F(SoundAndPauseTest, DraggingTheSliderSetsTheVolumeInSteps) {
    StartGame();
    auto* rect = slider->Object().AddComponent<Platform::UiRect>();
    // Sets the layout by hand: the slider spans x from 100 to 300. A pointer at 150 therefore
    // gives (150 - 100) / 200 = 0.25, stored as 25.
    rect->SetLayoutResult(Platform::ScreenRect{100.0f, 10.0f, 200.0f, 20.0f}, 1.0f);
    slider->OnPointerDown({150.0f, 20.0f});
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(SoundSettings::Volume(), 25);
    EXPECT_FLOAT_EQ(Platform::CurrentAudio().MasterVolume(), 0.25f);
    // Dragging past either end holds the value at that end: 500 gives 100, and 0, left of the
    // rectangle, gives 0.
    slider->OnPointerMove({500.0f, 20.0f});
    EXPECT_EQ(SoundSettings::Volume(), 100);
    slider->OnPointerMove({0.0f, 20.0f});
    EXPECT_EQ(SoundSettings::Volume(), 0);
    slider->OnPointerUp({0.0f, 20.0f});
    // While dragging, this position would mean (200 - 100) / 200, a volume of 50, so a stored 0
    // shows the move was ignored.
    slider->OnPointerMove({200.0f, 20.0f});
    EXPECT_EQ(SoundSettings::Volume(), 0) << "hovering after release does not slide";
}

// The settings are stored in the preference file and hold for the next run of the game.
TEST(SoundSettingsPersistence, TheSettingsSurviveARestartOfTheGame) {
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal below clears leftovers from an earlier run with the same id.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("soldier-zones-sound-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const std::filesystem::path file = folder / "preferences.txt";
    {
        auto test = Platform::Services::InstallForTests();
        // Takes the installed test services and swaps only the preference store for one on a file,
        // leaving the recording audio in place.
        Platform::Services services = Platform::Services::Get();
        services.preferences = std::make_shared<Platform::FilePreferenceStore>(file);
        Platform::Services::Install(services);
        SoundSettings::SetSoundOn(false);
        SoundSettings::SetVolume(35);
        // Puts the settings in the file before the first run's store goes; the second run has
        // nothing but that file to read them from.
        SoundSettings::Save();
    }
    // A new run: a fresh store reading the same file, a fresh output, the cues waking in a new scene.
    auto test = Platform::Services::InstallForTests();
    Platform::Services services = Platform::Services::Get();
    services.preferences = std::make_shared<Platform::FilePreferenceStore>(file);
    Platform::Services::Install(services);
    // The fresh output must start unmuted, otherwise the muted check below would pass without the
    // cues doing anything.
    ASSERT_FALSE(test.audio->Muted());
    {
        Platform::Scene scene;
        // No tick follows: the cues apply the stored settings as soon as they are added, so
        // nothing can sound at the wrong volume first. The stored 35 becomes a master volume of
        // 0.35.
        scene.CreateObject("Sound Cues")->AddComponent<SoundCues>();
        EXPECT_TRUE(test.audio->Muted());
        EXPECT_FLOAT_EQ(test.audio->MasterVolume(), 0.35f);
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
