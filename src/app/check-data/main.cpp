// check-data: checks the authored files under data/ without starting a game, with the same
// type names the game loads them with, then starts each level of a checked data folder's list
// headless to find what only a built level shows. `check-data --help` tells the rest.
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/audio/SoundRecipes.h"
#include "app/frontend/CommandLine.h"
#include "app/frontend/FrontEndTypes.h"
#include "app/frontend/LevelWalk.h"
#include "app/frontend/MainScene.h"
#include "platform/DataCheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> targets;
    const App::CommandLineOutcome line =
        App::ParseCheckDataCommandLine(std::vector<std::string>(argv + 1, argv + argc), targets);
    if (!line.run) return line.Finish();
    // The sounds file is read by the game's own sound reader.
    const std::vector<Platform::OwnFormat> others = {{App::SOUNDS_FILE, [](const std::filesystem::path& file) {
                                                          App::SoundSet sounds;
                                                          return App::ReadSounds(file, sounds);
                                                      }}};
    std::ostringstream checked;
    const int code = Platform::RunDataCheck(targets, App::SceneTypes(), checked, others);
    if (code != 0) {
        std::cout << checked.str();
        return code;
    }
    // The folders checked whole that hold a main scene: their levels are played a frame each.
    int faults = 0;
    for (const std::string& target : targets.empty() ? std::vector<std::string>{"data"} : targets) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(std::filesystem::path(target) / App::MainScene::SCENE_FILE, ec))
            faults += App::WalkLevels(target, std::cout);
    }
    if (faults > 0) return 1;
    std::cout << checked.str();
    return 0;
}
