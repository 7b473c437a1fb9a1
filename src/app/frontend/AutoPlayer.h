#pragma once
// The headless run's player: it plays the level list as a person would, through the same inputs
// only — a thumb on the floating joystick and taps on buttons where they are drawn — reading the
// scene to decide, as a person reads the screen. This is its runner: it owns the scene, reads it
// into the views its policy (AutoPlayPolicy) decides on, carries the policy's intents out as
// presses, drags and taps, keeps every input on a tape (InputTape) and the results on a score
// sheet (AutoPlayScore).
//
// When it gives a level up it starts the game afresh at the next requested list index, as a
// person would reopen the game. A recorded tape fed back instead of the policy plays the same run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"
#include "app/frontend/AutoPlayPolicy.h"
#include "app/frontend/AutoPlayScore.h"
#include "app/frontend/InputTape.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/SceneInput.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace Gameplay {
class Character;
class Construction;
class Level;
class LevelManager;
class ZeButton;
}  // namespace Gameplay

namespace App {

class AutoPlayer {
public:
    AutoPlayer(const AutoPlayOptions& options, Platform::ScriptedKeyboard& keyboard, const ScreenSize& screen);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Loads the game at the first requested level; plays `replay` instead of deciding when it is
    /// not empty. False when the data is broken (the faults are in the log) or no level is there.
    bool Start(std::vector<InputEvent> replay = {});
    /// One frame of `dt` seconds: input, then the game's frame.
    void Frame(float dt);
    /// True once every requested level was completed or given up (or a replay's tape ran out).
    bool Done() const { return done; }

    const std::vector<LevelResult>& Results() const { return score.Results(); }
    const std::vector<InputEvent>& Tape() const { return tape.Kept(); }
    /// Frames played since Start.
    long FrameNumber() const { return frame; }
    /// Seconds of game time played over every start of the game.
    double SimulatedSeconds() const;
    /// The list indices this run plays.
    const std::vector<int>& RequestedLevels() const { return requested; }
    Platform::Scene* GetScene() const { return scene.get(); }
    /// The input of the scene being played; it changes whenever the game starts afresh.
    SceneInput* Input() const { return input.get(); }
    /// Hands the pointer's presses, drags and releases (pixels, y down) to `output` instead of
    /// the scene, so that a windowed front end can send them through its own window's events
    /// and back into Input(). Empty: straight to the scene.
    void SetPointerOutput(std::function<void(const InputEvent&)> output) { pointerOutput = std::move(output); }

private:
    struct Tap {
        double at = 0.0;
        Platform::Ref<Gameplay::ZeButton> button;
    };

    bool StartGameAt(int index);
    void Subscribe();
    void Unsubscribe();
    void Apply(const InputEvent& e);
    void Feed(InputEvent e);

    // Looking, and doing what the policy intends.
    void Decide();
    FieldView LookAtLevel(const Gameplay::Level& level, const Gameplay::Character& soldier);
    EndScreensView LookAtEndScreens();
    ButtonView See(Gameplay::ZeButton* button);
    int KeyOf(const Gameplay::Construction& site);
    void Carry(const Intents& intents);
    void Steer(const Platform::Vec3& direction);
    void ReleaseStick();
    void QueueTap(Gameplay::ZeButton* button, double delay);
    void TakeDueTaps();
    std::string ButtonNameAt(const Platform::Vec2& at) const;

    // The level flow.
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount);
    void FinishLevel(bool completed);
    void MoveOn();
    void EndRun();
    void CheckTapeGoesOn(const InputEvent* endOfRecordedRun);

    AutoPlayOptions options;
    Platform::ScriptedKeyboard& keyboard;
    ScreenSize screen;
    MainScene main;
    std::unique_ptr<Platform::Scene> scene;
    std::unique_ptr<SceneInput> input;
    std::function<void(const InputEvent&)> pointerOutput;
    Platform::Ref<Gameplay::LevelManager> manager;
    AutoPlayPolicy policy;
    AutoPlayScore score;
    InputTape tape;

    std::vector<int> requested;
    std::size_t current = 0;  // into requested
    bool done = false;
    bool levelOver = false;
    double playedBefore = 0.0;  // game time of the scenes already replaced

    long frame = 0;
    int pendingStart = -1;    // list index the game is to start afresh at, before the next frame
    bool freshScene = false;  // the scene is loaded and has not run a frame yet

    bool stickHeld = false;
    Platform::Vec2 stickCentre{0.0f};
    std::vector<Tap> taps;
    std::vector<Platform::Ref<Gameplay::ZeButton>> seen;  // the buttons of the last look, by ButtonView::id
    std::vector<Platform::Ref<Gameplay::Construction>> siteKeys;  // the level's sites, by SiteView::key
};

}  // namespace App
