#include "app/game/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/KeyJoystick.h"
#include "app/frontend/LevelReload.h"
#include "app/common/UserDataFolder.h"
#include "app/common/PngFile.h"
#include "ui/PauseMenu.h"
#include "ui/SoundSettings.h"

namespace App {

namespace {
constexpr const char* TITLE = "Soldier Zones";
// While the window has no focus the game stands still and wakes this often to redraw.
constexpr int PAUSED_WAIT_MS = 100;
constexpr int DEFAULT_FRAME_RATE = 60;
// The screens tool's fixed frame time, so that one seed gives the same pictures on every run.
constexpr float SCREENS_FRAME = 1.0f / 60.0f;

double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

void GameApp::SetWindowSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    windowWidth = width;
    windowHeight = height;
}

void GameApp::SetAutoplay(const AutoPlayOptions& options) {
    autoplay = true;
    autoplayOptions = options;
    if (!options.dataFolder.empty()) mainScene.SetDataFolder(options.dataFolder);
    autoplayOptions.dataFolder = mainScene.DataFolder().string();
    // A run of hours must not keep every input it gave.
    autoplayOptions.keepTape = false;
}

void GameApp::SetReplay(const AutoPlayOptions& options, std::vector<InputEvent> tape) {
    SetAutoplay(options);
    replaying = true;
    replayTape = std::move(tape);
}

void GameApp::SetScreens(const std::filesystem::path& folder) {
    SetAutoplay(ScreenShots::PlayerOptions());
    screensFolder = folder;
    // The losing screen is reached with the development key, as a developer would.
    developmentKeys = true;
}

bool GameApp::Open() {
    // An automatic run leaves the player's own saved progress alone, as the headless one does.
    keyboard = InstallServices(autoplay ? RunMode::Headless : RunMode::Windowed, nullptr, autoplayOptions.seed);
    // The data first: a refused file must not cost the player a window that opens and closes.
    scene = std::make_unique<Platform::Scene>();
    if (!mainScene.Load(*scene, {static_cast<float>(windowWidth), static_cast<float>(windowHeight)})) return false;
    // The automatic player loads its own scene.
    if (autoplay) scene.reset();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Platform::Log(Platform::LogLevel::Error, std::string("game: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    // A touch is the pointer; SDL's mouse copies of touches would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    std::string error;
    window = std::make_unique<Window>();
    renderer = std::make_unique<Renderer>();
    if (!window->Open(TITLE, windowWidth, windowHeight, error) || !renderer->Init(FontAtlas::FindFontFile(), error)) {
        Platform::Log(Platform::LogLevel::Error, "game: " + error);
        return false;
    }
    if (!renderer->Font().IsLoaded()) Platform::Log(Platform::LogLevel::Warning, "game: no font found; text is not drawn");
    StartSound();
    if (autoplay) {
        if (!screensFolder.empty()) {
            std::error_code error;
            std::filesystem::create_directories(screensFolder, error);
            screenShots = std::make_unique<ScreenShots>(windowWidth >= windowHeight ? "landscape_" : "portrait_",
                                                        SCREENS_FRAME);
        }
        return StartAutoplay();
    }

    input = std::make_unique<SceneInput>(*scene);
    Platform::Log(std::string("game: window open, ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

bool GameApp::StartAutoplay() {
    player = std::make_unique<AutoPlayer>(autoplayOptions, *keyboard,
                                          ScreenSize{static_cast<float>(windowWidth), static_cast<float>(windowHeight)});
    // A replay feeds the game as the headless run did, so that it plays the same run; a live
    // automatic player goes through the window's own events.
    if (!replaying) player->SetPointerOutput([this](const InputEvent& e) { PushPointer(e); });
    if (!player->Start(replaying ? std::move(replayTape) : std::vector<InputEvent>())) return false;
    if (replaying) {
        Platform::Log("game: window open, replaying the tape");
        ShowReplayState("Replay 1x: P or Space pauses, 1, 2 and 4 set the speed");
        return true;
    }
    Platform::Log(std::string("game: window open, ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) +
                  ", the automatic player plays");
    return true;
}

// The player's pointer as the mouse a person would use: into SDL's queue in window units, out of
// it through HandleEvents like any other click, at the start of the next frame.
void GameApp::PushPointer(const InputEvent& e) {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    window->Size(ww, wh);
    window->DrawableSize(pw, ph);
    const float sx = pw > 0 ? static_cast<float>(ww) / static_cast<float>(pw) : 1.0f;
    const float sy = ph > 0 ? static_cast<float>(wh) / static_cast<float>(ph) : 1.0f;
    const int x = static_cast<int>(std::lround(e.x * sx));
    const int y = static_cast<int>(std::lround(e.y * sy));
    SDL_Event event{};
    if (e.kind == InputEvent::Kind::PointerMove) {
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = SDL_GetWindowID(window->Handle());
        event.motion.x = x;
        event.motion.y = y;
        event.motion.state = SDL_BUTTON_LMASK;
    } else {
        event.type = e.kind == InputEvent::Kind::PointerDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.windowID = SDL_GetWindowID(window->Handle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = e.kind == InputEvent::Kind::PointerDown ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
    }
    SDL_PushEvent(&event);
}

Platform::Scene* GameApp::CurrentScene() const { return player ? player->GetScene() : scene.get(); }

SceneInput* GameApp::CurrentInput() const { return player ? player->Input() : input.get(); }

int GameApp::Run() {
    if (!Open()) {
        Close();
        return 1;
    }
    std::uint64_t last = SDL_GetPerformanceCounter();
    while (running) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        int width = 0, height = 0;
        window->DrawableSize(width, height);
        const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
        HandleEvents();
        if (!running) break;
        const double frameSeconds = Seconds(frameStart - last);
        const float dt = screenShots ? SCREENS_FRAME : static_cast<float>(frameSeconds);
        last = frameStart;
        if (focus.Focused()) {
            if (SceneInput* in = CurrentInput()) {
                in->SetScreenSize(screen);
                in->SetHeldKeys(HeldFromScancodes(SDL_GetKeyboardState(nullptr), SDL_NUM_SCANCODES));
            }
            if (player && replaying) {
                // The tape's frames are 1/60 s each, whatever the window's pace.
                for (int i = 0; i < (replayPaused ? 0 : replaySpeed) && !player->Done(); ++i) player->Frame(SCREENS_FRAME);
            } else if (player) {
                player->Frame(dt);
            } else {
                mainScene.Frame(*scene, dt);
            }
        }
        keyboard->EndFrame();
        if (player && player->Done() && replaying) {
            if (!replayOver) {
                replayOver = true;
                Platform::Log("game: the replay is over");
                ShowReplayState("Replay over: close the window");
            }
        } else if (player && player->Done()) {
            Platform::Log("game: the automatic player is done");
            running = false;
        }
        Platform::Scene* shown = CurrentScene();
        if (!shown) break;
        if (screenShots) {
            if (!ScreensFrame(screen, width, height)) running = false;
            continue;
        }

        drawer.Build(*shown, screen, list);
        reloadBanner.AddTo(list, screen, Seconds(SDL_GetPerformanceCounter()), renderer->Font());
        renderer->Draw(list, width, height);
        if (screenshotWanted) TakeScreenshot(width, height);
        window->Swap();
        ++framesDrawn;
        if (stats)
            if (auto line = stats->Add(frameSeconds, renderer->LastFrameCost(), Seconds(SDL_GetPerformanceCounter())))
                Platform::Log(*line);
        Pace(frameStart);
    }
    const double perFrame = framesDrawn > 0 ? workSeconds / static_cast<double>(framesDrawn) * 1000.0 : 0.0;
    char summary[128];
    std::snprintf(summary, sizeof summary, "frames drawn: %ld (%.2f ms of work per frame)", framesDrawn, perFrame);
    Platform::Log(summary);
    // A clean exit (window closed, quit asked) keeps the player's progress.
    SavePreferences();
    Close();
    return exitCode;
}

// One frame of the screens tool: the keys its table asks for go into SDL's queue as a person's
// would, and only a frame that is to be kept is drawn. Every frame is still built into the draw
// list: the drawer follows the figures' steps and what came into view as it does in play.
bool GameApp::ScreensFrame(const Vec2& screen, int width, int height) {
    Platform::Scene* shown = CurrentScene();
    const ScreenShots::Step step = screenShots->AfterFrame(*shown, screen);
    for (Platform::Key key : step.keys) PushKey(key);
    drawer.Build(*shown, screen, list);
    if (!step.picture.empty()) {
        renderer->Draw(list, width, height);
        SaveScreen(step.picture, width, height);
        window->Swap();
        ++framesDrawn;
    }
    if (screenShots->Done()) {
        Platform::Log("screens: every picture taken");
        return false;
    }
    const bool outOfTime = ++screensFrames > ScreenShots::MAX_FRAMES;
    if ((player && player->Done()) || outOfTime) {
        std::string missing;
        for (const std::string& name : screenShots->Missing()) missing += " " + name;
        Platform::Log("screens: the run ended without:" + missing);
        exitCode = 1;
        return false;
    }
    return true;
}

void GameApp::SaveScreen(const std::string& name, int width, int height) {
    const std::filesystem::path file = screensFolder / (name + ".png");
    if (WritePng(file, renderer->ReadPixels(width, height), width, height)) {
        Platform::Log("screens: " + file.string());
    } else {
        Platform::Log("screens: cannot write " + file.string());
        exitCode = 1;
    }
}

void GameApp::PushKey(Platform::Key key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = SDL_GetWindowID(window->Handle());
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = ScancodeOf(key);
    SDL_PushEvent(&event);
}

// The scene is loaded but has not run a frame, so no sound is missed; the player's settings move
// over to the device's mixer.
void GameApp::StartSound() {
    SoundSet sounds;
    mainScene.LoadSounds(sounds);
    mixer = std::make_shared<Mixer>(sounds);
    audioDevice = std::make_unique<AudioDevice>();
    if (!audioDevice->Open(mixer)) {
        mixer.reset();
        return;
    }
    Platform::Services services = Platform::Services::Get();
    services.audio = mixer;
    Platform::Services::Install(services);
    Gameplay::SoundSettings::Apply();
}

// Leaving the window is a pause: game time stops and the overlay waits for the player.
void GameApp::PauseGame() {
    Platform::Scene* shown = CurrentScene();
    if (!shown) return;
    if (Gameplay::PauseMenu* menu = shown->FindObjectOfType<Gameplay::PauseMenu>()) menu->Pause();
}

void GameApp::Close() {
    list.Clear();
    input.reset();
    player.reset();
    scene.reset();
    renderer.reset();
    window.reset();
    // The device's thread reads the mixer; it stops before the services may let the mixer go.
    audioDevice.reset();
    Platform::Services services = Platform::Services::Get();
    services.audio.reset();
    Platform::Services::Install(services);
    SDL_Quit();
}

Vec2 GameApp::ToPixels(float x, float y) const {
    // Mouse events come in window units; the widgets are laid out in framebuffer pixels.
    int ww = 0, wh = 0, pw = 0, ph = 0;
    window->Size(ww, wh);
    window->DrawableSize(pw, ph);
    const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
    return {x * sx, y * sy};
}

void GameApp::HandleEvents() {
    SDL_Event e;
    // Without focus, sleep on the event queue instead of spinning.
    const bool got = focus.Focused() ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, PAUSED_WAIT_MS);
    if (!got) return;
    int pw = 0, ph = 0;
    window->DrawableSize(pw, ph);
    SceneInput* input = CurrentInput();
    if (!input) return;
    do {
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
            case SDL_KEYDOWN: HandleKeyDown(e.key); break;
            default: break;
        }
        // A replay is watched: a person's pointer never reaches the game it replays.
        if (replaying) continue;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && focus.Focused()) input->PointerDown(ToPixels(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION: input->PointerMove(ToPixels(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) input->PointerUp(ToPixels(e.button.x, e.button.y));
                break;
            // Touch positions are fractions of the window: the same pointer as the mouse.
            case SDL_FINGERDOWN: input->PointerDown({e.tfinger.x * pw, e.tfinger.y * ph}); break;
            case SDL_FINGERMOTION: input->PointerMove({e.tfinger.x * pw, e.tfinger.y * ph}); break;
            case SDL_FINGERUP: input->PointerUp({e.tfinger.x * pw, e.tfinger.y * ph}); break;
            default: break;
        }
    } while (SDL_PollEvent(&e));
}

void GameApp::HandleWindowEvent(const SDL_WindowEvent& e) {
    if (e.event == SDL_WINDOWEVENT_FOCUS_LOST || e.event == SDL_WINDOWEVENT_MINIMIZED) {
        if (focus.Lose()) Platform::Log("game: paused (the window lost focus), progress saved");
        // A replay only stands still (frames run with focus alone); the game it shows plays on as recorded.
        if (replaying) return;
        PauseGame();
        if (SceneInput* input = CurrentInput()) input->Cancel();
    } else if (e.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.event == SDL_WINDOWEVENT_RESTORED) {
        focus.Gain();
    }
}

void GameApp::HandleKeyDown(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    if (replaying && HandleReplayKey(key)) return;
    if (key.keysym.scancode == SDL_SCANCODE_F5) {
        ReloadLevel();
        return;
    }
    const auto mapped = KeyFromScancode(key.keysym.scancode);
    if (!mapped || !KeyReachesGame(*mapped, developmentKeys)) return;
    keyboard->Press(*mapped);
    if (*mapped == Platform::Key::F11) window->ToggleFullscreen();
    if (*mapped == Platform::Key::F12) screenshotWanted = true;
}

// A replay listens to its own keys only: anything that reached the game would change the run.
// True when the key was the replay's (or kept from the game).
bool GameApp::HandleReplayKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.scancode) {
        case SDL_SCANCODE_P:
        case SDL_SCANCODE_SPACE:
            replayPaused = !replayPaused;
            ShowReplayState(replayPaused ? "Replay paused" : "Replay " + std::to_string(replaySpeed) + "x");
            return true;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_4:
            replaySpeed = key.keysym.scancode == SDL_SCANCODE_1 ? 1 : key.keysym.scancode == SDL_SCANCODE_2 ? 2 : 4;
            replayPaused = false;
            ShowReplayState("Replay " + std::to_string(replaySpeed) + "x");
            return true;
        case SDL_SCANCODE_F11:
        case SDL_SCANCODE_F12: return false;
        default: return true;
    }
}

void GameApp::ShowReplayState(const std::string& line) {
    reloadBanner.Show({line}, false, Seconds(SDL_GetPerformanceCounter()));
}

// Between two frames, so the level is never replaced halfway through one.
void GameApp::ReloadLevel() {
    if (!scene) return;
    const LevelReloadResult result = LevelReload::Run(*scene, mainScene.DataFolder());
    std::vector<std::string> lines = result.faults;
    if (result.reloaded) lines = {"Reloaded " + result.file};
    else lines.insert(lines.begin(), "F5: " + (result.file.empty() ? std::string("nothing to reload") : result.file + " has faults:"));
    // The sounds come along; faults keep the clips that play now.
    bool failed = !result.reloaded;
    if (mixer) {
        SoundSet sounds;
        std::vector<std::string> faults;
        if (mainScene.LoadSounds(sounds, &faults)) {
            mixer->SetSounds(sounds);
            lines.push_back(std::string("Reloaded ") + SOUNDS_FILE);
        } else if (!faults.empty()) {
            failed = true;
            lines.push_back(std::string("F5: ") + SOUNDS_FILE + " has faults:");
            lines.insert(lines.end(), faults.begin(), faults.end());
        }
    }
    reloadBanner.Show(std::move(lines), failed, Seconds(SDL_GetPerformanceCounter()));
}

void GameApp::TakeScreenshot(int width, int height) {
    screenshotWanted = false;
    const std::filesystem::path folder = UserDataFolder();
    if (folder.empty()) {
        Platform::Log(Platform::LogLevel::Warning, "game: no user data folder for the screenshot (HOME is not set)");
        return;
    }
    const long long now = Platform::Services::Get().clock->NowMilliseconds();
    const std::filesystem::path file = folder / TimestampedName("screenshot", now, ".png");
    if (WritePng(file, renderer->ReadPixels(width, height), width, height))
        Platform::Log("game: screenshot saved to " + file.string());
    else
        Platform::Log(Platform::LogLevel::Warning, "game: cannot write the screenshot " + file.string());
}

void GameApp::Pace(std::uint64_t frameStart) {
    const double work = Seconds(SDL_GetPerformanceCounter() - frameStart);
    workSeconds += work;
    const Platform::Scene* shown = CurrentScene();
    const int rate = shown ? shown->GetTime().targetFrameRate : 0;
    const int target = rate > 0 ? rate : DEFAULT_FRAME_RATE;
    const double left = 1.0 / target - work;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

}  // namespace App
