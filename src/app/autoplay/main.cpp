// build/bin/autoplay: the game without a window. Runs the main scene with a fixed frame time
// of 1/60 s as fast as the machine goes, for DEFAULT_SECONDS of game time (or the seconds given
// as the one optional argument, for developers), and prints the game's log lines. A scripted
// player presses the development keys and taps the screens' buttons as a person would, and a
// summary line ends the run.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/ScriptedPlayer.h"
#include "platform/Scene.h"

namespace {
constexpr double DEFAULT_SECONDS = 10.0;
constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr double LONGEST_RUN_SECONDS = 24.0 * 3600.0;

// The seconds to run: the default, or a positive number given by a developer.
bool SecondsToRun(int argc, char** argv, double& seconds) {
    seconds = DEFAULT_SECONDS;
    if (argc < 2) return true;
    char* end = nullptr;
    const double value = std::strtod(argv[1], &end);
    if (argc > 2 || end == argv[1] || *end != '\0' || !(value > 0.0) || value > LONGEST_RUN_SECONDS) return false;
    seconds = value;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    double seconds = 0.0;
    if (!SecondsToRun(argc, argv, seconds)) {
        std::fprintf(stderr, "usage: autoplay [seconds of game time, default %.0f]\n", DEFAULT_SECONDS);
        return 2;
    }
    const std::shared_ptr<Platform::ScriptedKeyboard> keyboard = App::InstallServices(App::RunMode::Headless);
    Platform::Scene scene;
    App::MainScene main;
    const App::ScreenSize screen{1280.0f, 720.0f};
    if (!main.Load(scene, screen)) return 1;
    App::ScriptedPlayer player(scene, *keyboard, {screen.width, screen.height}, App::ScriptedPlayer::DefaultScript());

    const long frames = static_cast<long>(seconds / FRAME_TIME + 0.5);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < frames; ++i) player.Frame(FRAME_TIME);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("autoplay: %ld frames, %.2f s of game time in %.3f s (%.3f ms per frame)\n", frames,
                scene.GetTime().time, wall, frames > 0 ? wall * 1000.0 / static_cast<double>(frames) : 0.0);
    std::printf("%s\n", player.SummaryLine().c_str());
    return 0;
}
