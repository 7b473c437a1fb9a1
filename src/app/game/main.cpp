// build/bin/game: the windowed game. `game --help` lists the options (declared in
// app/frontend/CommandLine.cpp): another window size or data folder, the development keys, the
// screens tool, the automatic player playing in the window, and a recorded run played again.
#include <string>
#include <vector>

#include "app/frontend/CommandLine.h"
#include "app/frontend/InputTape.h"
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
    if (!options.replayFile.empty()) {
        std::vector<App::InputEvent> tape;
        std::string error;
        if (!App::ReadTape(options.replayFile, tape, error)) {
            Platform::Log(Platform::LogLevel::Error, "game: " + error);
            return App::COMMAND_LINE_ERROR;
        }
        app.SetReplay(options.play, std::move(tape));
    } else if (options.autoplay) {
        app.SetAutoplay(options.play);
    }
    if (!options.screensFolder.empty()) app.SetScreens(options.screensFolder);
    return app.Run();
}
