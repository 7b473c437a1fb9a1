#pragma once
// The headless run's player, for this stage of the game: at fixed moments of game time it
// presses the development keys on the keyboard service and taps the screens' buttons through
// the same screen input a person's clicks take, and it reports every level that loads,
// completes or is lost. Deterministic: the same script gives the same run.
#include <string>
#include <vector>

#include "app/frontend/SceneInput.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace Gameplay {
class LevelManager;
class ZeButton;
}  // namespace Gameplay

namespace App {

class ScriptedPlayer {
public:
    enum class Action {
        PressSpace,      ///< the development key that completes the level
        PressBackspace,  ///< the development key that loses it
        TapContinue,     ///< the complete screen's button
        TapRestart,      ///< the losing screen's button
        TapGameRestart,  ///< the game screen's restart button
    };
    struct Step {
        double time = 0.0;  ///< seconds of game time at which the step is taken
        Action action = Action::PressSpace;
    };
    /// What the run went through.
    struct Summary {
        std::vector<int> loadedEntries;  ///< list index of every level that reported loaded, in order
        int completed = 0;
        int lost = 0;
    };

    /// The autoplay run of this stage: three completions through the list, a loss and a restart.
    static std::vector<Step> DefaultScript();

    /// Plays `script` on `scene` (already loaded) with a screen of `screen` pixels, pressing keys
    /// on `keyboard`. Subscribes to the scene's level manager, if it has one.
    ScriptedPlayer(Platform::Scene& scene, Platform::ScriptedKeyboard& keyboard, const Vec2& screen,
                   std::vector<Step> script);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    /// Runs one frame of `dt` seconds: the steps that are due, the frame, then the keys are released.
    void Frame(float dt);

    const Summary& GetSummary() const { return summary; }
    /// One line: levels loaded with their list entries, completed, lost, the stored level counters.
    std::string SummaryLine() const;
    /// Where a tap on `button` lands: the centre of its laid-out rectangle, pixels; (-1, -1) without one.
    Vec2 TapPoint(const Gameplay::ZeButton* button);

private:
    void Take(const Step& step);
    void Tap(const char* name, Gameplay::ZeButton* button);
    Gameplay::ZeButton* ButtonOf(Action action) const;
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount);
    std::string CurrentLevelName() const;

    Platform::Scene& scene;
    Platform::ScriptedKeyboard& keyboard;
    SceneInput input;
    std::vector<Step> script;
    std::size_t next = 0;
    Platform::Ref<Gameplay::LevelManager> manager;
    Summary summary;
};

}  // namespace App
