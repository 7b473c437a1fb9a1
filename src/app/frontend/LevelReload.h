#pragma once
// F5 for designers: the level being played is read again from its files (and every template it
// reaches), checked like at start-up, and replaces the running one through the game's own
// restart; a broken file leaves the running level alone and hands back the checker's lines.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Scene.h"

namespace App {

struct LevelReloadResult {
    /// True when the fresh level replaced the running one.
    bool reloaded = false;
    /// The checker's lines when refused, or why nothing could be reloaded; empty on success.
    std::vector<std::string> faults;
    /// The level file, as shown to people.
    std::string file;
};

class LevelReload {
public:
    /// Reloads the current entry of the scene's level manager from `dataFolder` (the main
    /// scene's folder; empty: the one FindDataFolder finds). Every line also goes to the log.
    static LevelReloadResult Run(Platform::Scene& scene, const std::filesystem::path& dataFolder);
};

}  // namespace App
