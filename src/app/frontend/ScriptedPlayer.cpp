/*
 * Plays a timed list of key presses and button taps against the scene and keeps count of how its
 * levels went. Each frame first takes the steps that are due, then ticks the scene, then ends the
 * keyboard's frame. Keys go to the scripted keyboard; taps are looked up as buttons, turned into
 * points and sent through the player's own pointer input. Meanwhile the level manager's events
 * fill the summary that the closing line reports.
 */
#include "app/frontend/ScriptedPlayer.h"

#include <cstdio>

#include "progress/Constants.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "progress/Statistics.h"
#include "platform/UiRect.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"
#include "ui/ZeButton.h"

namespace App {

// Times are seconds on the scene's clock, not gaps between steps. They must not go down along the
// list, as a step that is not yet due holds back those after it.
std::vector<ScriptedPlayer::Step> ScriptedPlayer::DefaultScript() {
    // A second between a key and the tap that follows it, as a person would take.
    return {{1.0, Action::PressSpace}, {2.0, Action::TapContinue},     {3.0, Action::PressSpace},
            {4.0, Action::TapContinue}, {5.0, Action::PressSpace},     {6.0, Action::TapContinue},
            {7.0, Action::PressBackspace}, {8.0, Action::TapRestart}};
}

ScriptedPlayer::ScriptedPlayer(Platform::Scene& scene, Platform::ScriptedKeyboard& keyboard, const Vec2& screen,
                               std::vector<Step> script)
    : scene(scene), keyboard(keyboard), input(scene), script(std::move(script)) {
    // Needed before the first tap, since button centres are worked out for this size.
    input.SetScreenSize(screen);
    manager = Platform::Ref<Gameplay::LevelManager>(scene.FindObjectOfType<Gameplay::LevelManager>());
    // Without a manager the script still plays, but no level is counted and the level name reads
    // "(none)".
    if (!manager) return;
    manager->OnLevelLoaded.Subscribe(this, &ScriptedPlayer::LevelManager_OnLevelLoaded);
    manager->OnLevelCompleted.Subscribe(this, &ScriptedPlayer::LevelManager_OnLevelCompleted);
    manager->OnLevelNotPassed.Subscribe(this, &ScriptedPlayer::LevelManager_OnLevelNotPassed);
}

// Takes back each subscription the constructor made, so that the manager does not call a destroyed
// player. There is nothing to take back when no manager was found or it has already gone.
ScriptedPlayer::~ScriptedPlayer() {
    if (!manager) return;
    manager->OnLevelLoaded.Unsubscribe(this, &ScriptedPlayer::LevelManager_OnLevelLoaded);
    manager->OnLevelCompleted.Unsubscribe(this, &ScriptedPlayer::LevelManager_OnLevelCompleted);
    manager->OnLevelNotPassed.Unsubscribe(this, &ScriptedPlayer::LevelManager_OnLevelNotPassed);
}

// All steps due by now are taken in one go: with the clock at 2.5, those at 1.0 and 2.0 both run
// before the tick. The small tolerance absorbs rounding, so a clock at 0.9999999999 still takes
// the step at 1.0.
void ScriptedPlayer::Frame(float dt) {
    // Steps are taken before the frame, where a person's input arrives too.
    while (next < script.size() && script[next].time <= scene.GetTime().time + 1e-9) Take(script[next++]);
    scene.Tick(dt);
    // Comes after the tick, so that keys pressed by this frame's steps are still down while the
    // scene runs.
    keyboard.EndFrame();
}

void ScriptedPlayer::Take(const Step& step) {
    char line[96];
    std::snprintf(line, sizeof line, "autoplay: %.2f s: ", scene.GetTime().time);
    switch (step.action) {
        case Action::PressSpace:
            Platform::Log(std::string(line) + "press Space");
            keyboard.Press(Platform::Key::Space);
            break;
        case Action::PressBackspace:
            Platform::Log(std::string(line) + "press Backspace");
            keyboard.Press(Platform::Key::Backspace);
            break;
        // The joined text is a temporary that lives until Tap returns, which is long enough for
        // its c_str().
        case Action::TapContinue: Tap((std::string(line) + "tap Continue").c_str(), ButtonOf(step.action)); break;
        case Action::TapRestart: Tap((std::string(line) + "tap Restart").c_str(), ButtonOf(step.action)); break;
        case Action::TapGameRestart:
            Tap((std::string(line) + "tap the game screen's Restart").c_str(), ButtonOf(step.action));
            break;
    }
}

// Null when the scene has no UI, the screen is absent or the action is a key press; TapPoint
// accepts that.
Gameplay::ZeButton* ScriptedPlayer::ButtonOf(Action action) const {
    const auto* ui = scene.FindObjectOfType<Gameplay::SceneUI>();
    if (!ui) return nullptr;
    switch (action) {
        case Action::TapContinue: return ui->CompleteScreen() ? ui->CompleteScreen()->CompleteZeButton() : nullptr;
        case Action::TapRestart: return ui->LosingScreen() ? ui->LosingScreen()->RestartZeButton() : nullptr;
        case Action::TapGameRestart: return ui->GameScreen() ? ui->GameScreen()->RestartZeButton() : nullptr;
        default: return nullptr;
    }
}

Vec2 ScriptedPlayer::TapPoint(const Gameplay::ZeButton* button) {
    // No button gives the same off-screen point as a button without a rectangle, so Tap needs no
    // special case.
    return button ? input.TapPointOf(*button) : Vec2(-1.0f, -1.0f);
}

// The tap goes where the button is drawn, whether or not its screen shows: a hidden screen
// must let it through to whatever lies below.
void ScriptedPlayer::Tap(const char* what, Gameplay::ZeButton* button) {
    const Vec2 at = TapPoint(button);
    char line[160];
    std::snprintf(line, sizeof line, "%s at (%.0f, %.0f)", what, at.x, at.y);
    Platform::Log(line);
    // Down and up share one point with no tick between them, so the whole tap is over before the
    // scene runs again.
    input.PointerDown(at);
    input.PointerUp(at);
}

std::string ScriptedPlayer::CurrentLevelName() const {
    const Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    return level ? level->Object().Name() : std::string("(none)");
}

void ScriptedPlayer::LevelManager_OnLevelLoaded() {
    const int entry = manager ? manager->CurrentLevelNumber() : -1;
    summary.loadedEntries.push_back(entry);
    Platform::Log("autoplay: level loaded: " + CurrentLevelName() + " (list entry " + std::to_string(entry) +
                  ", shown as LEVEL " + std::to_string(Gameplay::Statistics::Level()) + ")");
}

void ScriptedPlayer::LevelManager_OnLevelCompleted() {
    ++summary.completed;
    Platform::Log("autoplay: level completed: " + CurrentLevelName() + "; next list entry " +
                  std::to_string(manager ? manager->CurrentLevelNumber() : -1));
}

// The kill count goes to the log alone; the summary counts just the loss.
void ScriptedPlayer::LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount) {
    ++summary.lost;
    Platform::Log("autoplay: level lost: " + CurrentLevelName() + " with " + std::to_string(totalKilledEnemiesCount) +
                  " kills");
}

std::string ScriptedPlayer::SummaryLine() const {
    std::string entries;
    // The separator precedes every entry but the first: 0, 1 and 2 give "0, 1, 2", and no loads
    // give an empty pair of brackets.
    for (std::size_t i = 0; i < summary.loadedEntries.size(); ++i)
        entries += (i ? ", " : "") + std::to_string(summary.loadedEntries[i]);
    // Read from the preferences rather than from the manager, so the line shows what is stored and
    // can be built without a manager.
    auto& preferences = *Platform::Services::Get().preferences;
    const int stored = preferences.GetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, 0);
    return "autoplay summary: " + std::to_string(summary.loadedEntries.size()) + " levels loaded (list entries " +
           entries + "), " + std::to_string(summary.completed) + " completed, " + std::to_string(summary.lost) +
           " lost; stored \"Level\" " + std::to_string(Gameplay::Statistics::Level()) +
           ", \"CurrentLevelNumber\" " + std::to_string(stored);
}

}  // namespace App
