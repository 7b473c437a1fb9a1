#pragma once
// The headless run's player: it plays the level list as a person would, through the same inputs
// only — a thumb on the floating joystick and taps on buttons where they are drawn — reading the
// scene to decide, as a person reads the screen. It walks to an unbuilt turret site and builds,
// stands to let the soldier shoot, steps away from enemies that reach him, buys upgrades, stands
// within reach of a barrel when one must be shot, walks to the finish, and taps continue or
// restart on the end screens. Its skill (0..3) sets its reaction time and its choices.
//
// The player owns the scene: when it gives a level up it starts the game afresh at the next
// requested list index, as a person would reopen the game. Everything it feeds the game is kept
// on a tape, so that a run can be recorded and replayed exactly.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"
#include "app/frontend/InputTape.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/SceneInput.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/ConstructionType.h"

namespace Gameplay {
class Character;
class Construction;
class Level;
class LevelManager;
class ZeButton;
}  // namespace Gameplay

namespace App {

/// What one requested level came to.
struct LevelResult {
    int index = -1;
    bool completed = false;
    int attempts = 0;
    /// Seconds of game time of the last attempt.
    double seconds = 0.0;
    int kills = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int damageTaken = 0;
};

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

    const std::vector<LevelResult>& Results() const { return results; }
    const std::vector<InputEvent>& Tape() const { return tape; }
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

    /// One line for a level's result.
    static std::string ResultLine(const LevelResult& r);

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
    void KeepOnTape(const InputEvent& e);

    // Deciding, as a person at the screen.
    void Decide();
    void DecideOnScreens();
    void DecideInLevel(Gameplay::Level& level, Gameplay::Character& soldier);
    bool WalkTo(const Platform::Vec3& from, const Platform::Vec3& goal, float closeEnough);
    void Steer(const Platform::Vec3& direction);
    void ReleaseStick();
    void QueueTap(Gameplay::ZeButton* button, double delay);
    void TakeDueTaps();
    std::string ButtonNameAt(const Platform::Vec2& at) const;
    Gameplay::Construction* NextSiteToBuild(const Gameplay::Level& level, const Platform::Vec3& from) const;
    bool TryBuild(Gameplay::Construction& site);
    struct SitePlan {
        Platform::Ref<Gameplay::Construction> site;
        Gameplay::ConstructionType type = Gameplay::ConstructionType::First;
        int steps = 0;  // taps on the item's next-type button
    };
    SitePlan& PlanFor(const Gameplay::Construction& site);
    bool TryUpgrade(const Gameplay::Level& level, const Platform::Vec3& from);
    bool EvadeEnemies(const Platform::Vec3& from);

    // Keeping the score.
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount);
    void Character_OnDamaged(int health);
    void TrackCoins();
    void FinishLevel(bool completed);
    void GiveUpOrRetry();
    void MoveOn();

    AutoPlayOptions options;
    Platform::ScriptedKeyboard& keyboard;
    ScreenSize screen;
    MainScene main;
    std::unique_ptr<Platform::Scene> scene;
    std::unique_ptr<SceneInput> input;
    std::function<void(const InputEvent&)> pointerOutput;
    Platform::Ref<Gameplay::LevelManager> manager;
    Platform::Ref<Gameplay::Character> soldier;
    std::mt19937 rng;

    std::vector<int> requested;
    std::size_t current = 0;  // into requested
    std::vector<LevelResult> results;
    LevelResult running;
    bool done = false;
    bool levelOver = false;
    double attemptStart = 0.0;
    int lastHealth = 0;
    int lastCoins = 0;
    double playedBefore = 0.0;  // game time of the scenes already replaced

    std::vector<InputEvent> tape;
    std::vector<InputEvent> replay;
    std::size_t replayNext = 0;
    bool replaying = false;
    long frame = 0;
    int pendingStart = -1;    // list index the game is to start afresh at, before the next frame
    bool freshScene = false;  // the scene is loaded and has not run a frame yet

    double nextDecision = 0.0;
    bool stickHeld = false;
    Platform::Vec2 stickCentre{0.0f};
    std::vector<Tap> taps;
    std::vector<Platform::Vec3> path;
    std::vector<SitePlan> sitePlans;  // the type each site of the level is to get
    Platform::Vec3 progressMark{0.0f};  // where the soldier last made headway, and when
    double progressTime = 0.0;
    double detourUntil = -1.0;
    float detourSign = 1.0f;
    bool stepOut = false;  // walking out of a site's reach to come in again
    int idleAtSite = 0;    // looks at a site whose item did not show
};

}  // namespace App
