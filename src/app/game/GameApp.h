#pragma once
// The windowed game: opens the window, runs the frame loop at the scene's frame-rate target,
// turns SDL input into the game's inputs and draws each frame. F5 reloads the level being played
// and the sounds (data/sounds.json) from their files, for designers editing data/ while the game
// runs.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/audio/Mixer.h"
#include "app/frontend/AutoPlayOptions.h"
#include "app/frontend/AutoPlayer.h"
#include "app/frontend/DrawList.h"
#include "app/frontend/FrameStats.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/SceneInput.h"
#include "app/frontend/ScreenShots.h"
#include "app/game/AudioDevice.h"
#include "app/frontend/WindowFocus.h"
#include "app/game/ReloadBanner.h"
#include "app/game/Renderer.h"
#include "app/game/Window.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace App {

class GameApp {
public:
    /// Landscape 1280 x 720 unless a developer asks for another window size (pixels).
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    GameApp();
    ~GameApp();
    /// The window size to open with, pixels; ignored unless both are positive.
    void SetWindowSize(int width, int height);
    /// The data folder to play instead of the one found beside the game.
    void SetDataFolder(const std::filesystem::path& folder) { mainScene.SetDataFolder(folder); }
    /// Lets the automatic player play instead of a person: its presses and drags go through the
    /// window's own event queue, its progress stays in memory, and the game quits once it has
    /// played `options`' levels (a soak of the window, the renderer and the input path).
    void SetAutoplay(const AutoPlayOptions& options);
    /// Shows `tape` (a recorded run of `options`' seed and levels) played again in the window, a
    /// game frame of 1/60 s at a time as it was recorded: P or Space pauses, 1, 2 and 4 set the
    /// speed; the window stays on the last frame once the tape is over.
    void SetReplay(const AutoPlayOptions& options, std::vector<InputEvent> tape);
    /// Lets the development keys (Space completes, Backspace loses the level) through; a normal
    /// game ignores them.
    void SetDevelopmentKeys(bool on) { developmentKeys = on; }
    /// Logs the draw calls, triangles and frame times every ten seconds.
    void SetStats(bool on) { stats = on ? std::make_unique<FrameStats>() : nullptr; }
    /// Takes the fixed set of screenshots (ScreenShots.h) into `folder` while the automatic player
    /// plays with seed 1 at a fixed frame time, then quits: 0 when every picture was taken.
    void SetScreens(const std::filesystem::path& folder);
    /// Runs until the window is closed or the process is asked to quit; the process exit code.
    int Run();

private:
    bool Open();
    void Close();
    void HandleEvents();
    void HandleWindowEvent(const SDL_WindowEvent& e);
    void HandleKeyDown(const SDL_KeyboardEvent& key);
    Vec2 ToPixels(float x, float y) const;
    void TakeScreenshot(int width, int height);
    void StartSound();
    void PauseGame();
    void ReloadLevel();
    bool HandleReplayKey(const SDL_KeyboardEvent& key);
    void ShowReplayState(const std::string& line);
    void Pace(std::uint64_t frameStart);
    bool StartAutoplay();
    void PushPointer(const InputEvent& e);
    void PushKey(Platform::Key key);
    bool ScreensFrame(const Vec2& screen, int width, int height);
    void SaveScreen(const std::string& name, int width, int height);
    // The scene and input being played: the game's own, or the automatic player's of the moment.
    Platform::Scene* CurrentScene() const;
    SceneInput* CurrentInput() const;

    // Owned so that they go in order: the scene, GL objects, then the context and window, the
    // sound device, then SDL.
    std::unique_ptr<AudioDevice> audioDevice;
    // What the device plays; null when there is no sound.
    std::shared_ptr<Mixer> mixer;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Platform::Scene> scene;
    std::unique_ptr<SceneInput> input;
    // Made after the window, gone before it: it owns its scene.
    std::unique_ptr<AutoPlayer> player;
    bool autoplay = false;
    // A replay: the tape, whether it stands still, game frames per window frame.
    bool replaying = false;
    std::vector<InputEvent> replayTape;
    bool replayPaused = false;
    int replaySpeed = 1;
    bool replayOver = false;
    AutoPlayOptions autoplayOptions;
    MainScene mainScene;
    SceneDrawer drawer;
    DrawList list;
    std::shared_ptr<Platform::ScriptedKeyboard> keyboard;
    int windowWidth = DEFAULT_WIDTH;
    int windowHeight = DEFAULT_HEIGHT;
    bool running = true;
    WindowFocus focus;
    bool screenshotWanted = false;
    ReloadBanner reloadBanner;
    bool developmentKeys = false;
    // The screens tool: where the pictures go, and the table it works through.
    std::filesystem::path screensFolder;
    std::unique_ptr<ScreenShots> screenShots;
    long screensFrames = 0;
    int exitCode = 0;
    std::unique_ptr<FrameStats> stats;
    long framesDrawn = 0;
    double workSeconds = 0.0;
};

}  // namespace App
