// build/bin/game: the windowed game. `game --help` lists the options (declared in
// app/frontend/CommandLine.cpp): another window size or data folder, the development keys, the
// screens tool, and the automatic player playing in the window.
#include <string>
#include <vector>

#include "app/frontend/CommandLine.h"
#include "app/game/GameApp.h"

int main(int argc, char** argv) {
    App::GameOptions options;
    const App::CommandLineOutcome line = App::ParseGameCommandLine(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!line.run) return line.Finish();
    Platform::SetLogThreshold(options.logLevel);
    App::GameApp app;
    app.SetWindowSize(options.windowWidth, options.windowHeight);
    if (!options.dataFolder.empty()) app.SetDataFolder(options.dataFolder);
    app.SetDevelopmentKeys(options.developmentKeys);
    app.SetStats(options.stats);
    if (options.autoplay) app.SetAutoplay(options.play);
    if (!options.screensFolder.empty()) app.SetScreens(options.screensFolder);
    return app.Run();
}
