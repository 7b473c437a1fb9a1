// build/bin/game: the windowed game. A developer may give `--window WIDTHxHEIGHT` (pixels) to
// try another shape of screen, such as a portrait phone's 720x1280, and `--data DIR` to play
// another data folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game/GameApp.h"

namespace {
constexpr int LARGEST_SIDE = 16384;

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
        std::fprintf(stderr, "usage: game [--window WIDTHxHEIGHT] [--data DIR]\n");
        return 2;
    }
    return app.Run();
}
