// build/bin/game: the windowed game. A developer may give `--window WIDTHxHEIGHT` (pixels) to
// try another shape of screen, such as a portrait phone's 720x1280, and `--data DIR` to play
// another data folder. `--dev` lets the development keys through (Space completes, Backspace loses
// the level). `--screens DIR` writes the screens tool's pictures into DIR and quits (tools/screens.sh).
// `--autoplay` and the headless runner's playing options after it
// (--levels, --loops, --seed, --skill, --attempts) let the automatic player play in the window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"
#include "app/game/GameApp.h"

namespace {
constexpr int LARGEST_SIDE = 16384;
constexpr const char* USAGE = "usage: game [--window WIDTHxHEIGHT] [--data DIR] [--dev] [--screens DIR]\n"
                              "            [--autoplay [--levels A-B] [--loops K]\n"
                              "            [--seed N] [--skill 0..3] [--attempts K]]\n";

// The options after --autoplay: those of the headless runner that say how to play; the ones that
// record, replay or report belong to the headless runner alone.
bool ParseAutoplay(const std::vector<std::string>& args, App::AutoPlayOptions& options, std::string& error) {
    if (!App::ParseAutoPlayOptions(args, options, error)) return false;
    if (options.report || options.seconds > 0.0 || !options.recordFile.empty() || !options.replayFile.empty() ||
        !options.wavFile.empty() || options.rssEvery > 0) {
        error = "--report, --seconds, --record, --replay, --wav and --rss-every are the headless runner's";
        return false;
    }
    return true;
}

// "720x1280" as two positive sizes.
bool ParseSize(const char* text, int& width, int& height) {
    char tail = 0;
    if (std::sscanf(text, "%dx%d%c", &width, &height, &tail) != 2) return false;
    return width > 0 && height > 0 && width <= LARGEST_SIDE && height <= LARGEST_SIDE;
}
}  // namespace

int main(int argc, char** argv) {
    App::GameApp app;
    for (int i = 1; i < argc; ++i) {
        int width = 0, height = 0;
        if (std::strcmp(argv[i], "--window") == 0 && i + 1 < argc && ParseSize(argv[i + 1], width, height)) {
            app.SetWindowSize(width, height);
            ++i;
            continue;
        }
        if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            app.SetDataFolder(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--dev") == 0) {
            app.SetDevelopmentKeys(true);
            continue;
        }
        if (std::strcmp(argv[i], "--screens") == 0 && i + 1 < argc && argv[i + 1][0] != '\0') {
            app.SetScreens(argv[++i]);
            continue;
        }
        if (std::strcmp(argv[i], "--autoplay") == 0) {
            App::AutoPlayOptions options;
            std::string error;
            if (!ParseAutoplay(std::vector<std::string>(argv + i + 1, argv + argc), options, error)) {
                std::fprintf(stderr, "game: %s\n%s", error.c_str(), USAGE);
                return 2;
            }
            app.SetAutoplay(options);
            break;
        }
        std::fprintf(stderr, "%s", USAGE);
        return 2;
    }
    return app.Run();
}
