// build/bin/autoplay: the game without a window. Runs the main scene with a fixed frame time
// of 1/60 s as fast as the machine goes, for DEFAULT_SECONDS of game time (or the seconds given
// as the optional argument, for developers), and prints the game's log lines. A scripted
// player presses the development keys and taps the screens' buttons as a person would, and a
// summary line ends the run. `--data DIR` plays another data folder (a modder's, a test's).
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

// The command line: an optional `--data DIR` and an optional positive number of seconds.
struct Arguments {
    double seconds = DEFAULT_SECONDS;
    std::string dataFolder;
};

bool ParseSeconds(const char* text, double& seconds) {
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value > 0.0) || value > LONGEST_RUN_SECONDS) return false;
    seconds = value;
    return true;
}

bool ParseArguments(int argc, char** argv, Arguments& out) {
    bool secondsGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" && i + 1 < argc && out.dataFolder.empty() && argv[i + 1][0] != '\0') {
            out.dataFolder = argv[++i];
        } else if (!secondsGiven && ParseSeconds(argv[i], out.seconds)) {
            secondsGiven = true;
        } else {
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    Arguments arguments;
    if (!ParseArguments(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: autoplay [--data DIR] [seconds of game time, default %.0f]\n", DEFAULT_SECONDS);
        return 2;
    }
    const double seconds = arguments.seconds;
    const std::shared_ptr<Platform::ScriptedKeyboard> keyboard = App::InstallServices(App::RunMode::Headless);
    Platform::Scene scene;
    App::MainScene main;
    main.SetDataFolder(arguments.dataFolder);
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
