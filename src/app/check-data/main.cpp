// check-data: checks the authored files under data/ without starting a game, with the same
// type names the game loads them with. `check-data --help` tells the rest.
#include <iostream>
#include <string>
#include <vector>

#include "app/frontend/CommandLine.h"
#include "app/frontend/FrontEndTypes.h"
#include "platform/DataCheck.h"

int main(int argc, char** argv) {
    std::vector<std::string> targets;
    const App::CommandLineOutcome line =
        App::ParseCheckDataCommandLine(std::vector<std::string>(argv + 1, argv + argc), targets);
    if (!line.run) return line.Finish();
    return Platform::RunDataCheck(targets, App::SceneTypes(), std::cout);
}
