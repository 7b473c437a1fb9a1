// check-data: checks the authored files under data/ without starting a game.
#include <iostream>
#include <string>
#include <vector>

#include "flow/GameTypes.h"
#include "platform/DataCheck.h"
#include "platform/PlatformTypes.h"

int main(int argc, char** argv) {
    Platform::TypeRegistry registry;
    Platform::RegisterPlatformTypes(registry);
    Gameplay::RegisterGameTypes(registry);
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return Platform::RunDataCheck(arguments, registry, std::cout);
}
