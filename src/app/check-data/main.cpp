// check-data: checks the authored files under data/ without starting a game, with the same
// type names the game loads them with.
#include <iostream>
#include <string>
#include <vector>

#include "app/frontend/FrontEndTypes.h"
#include "platform/DataCheck.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return Platform::RunDataCheck(arguments, App::SceneTypes(), std::cout);
}
