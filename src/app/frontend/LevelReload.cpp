#include "app/frontend/LevelReload.h"

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/FrontEndTypes.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "platform/DataLoader.h"
#include "platform/Services.h"
#include "ui/PauseMenu.h"

namespace App {

namespace {

LevelReloadResult Refused(LevelReloadResult result, std::string why) {
    Platform::Log(Platform::LogLevel::Warning, "reload: " + why);
    result.faults.push_back(std::move(why));
    return result;
}

// The entry the manager plays when it restarts: the debug level or the index in memory.
int PlayedIndex(const Gameplay::LevelManager& manager) {
    return manager.Debug() ? manager.DebugLevel() : manager.CurrentLevelNumber();
}

// A template names its file as the loader showed it: relative to the working folder or absolute.
std::filesystem::path FileOf(const Platform::ObjectTemplate& level) {
    std::error_code ec;
    return std::filesystem::absolute(level.Source(), ec);
}

}  // namespace

LevelReloadResult LevelReload::Run(Platform::Scene& scene, const std::filesystem::path& dataFolder) {
    LevelReloadResult result;
    Gameplay::LevelManager* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    if (!manager || !manager->CurrentLevel()) return Refused(result, "no level is being played");
    std::vector<Platform::TemplateRef> levels = manager->Levels();
    const int index = PlayedIndex(*manager);
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size() || !levels[index])
        return Refused(result, "the level list has no entry " + std::to_string(index));
    result.file = levels[index]->Source();

    // 1. Read and check the level and all it reaches, as if for the first time.
    const std::filesystem::path folder = dataFolder.empty() ? FindDataFolder() : dataFolder;
    std::vector<Platform::DataFault> faults;
    Platform::TemplateRef fresh = Platform::DataLoader::Reload(FileOf(*levels[index]), folder, SceneTypes(), faults);
    if (!faults.empty() || !fresh) {
        for (const Platform::DataFault& fault : faults) {
            Platform::Log(Platform::LogLevel::Warning, fault.Line());
            result.faults.push_back(fault.Line());
        }
        const std::size_t count = faults.size();
        return Refused(result, result.file + " refused (" + std::to_string(count) +
                                   (count == 1 ? " fault" : " faults") + "); the level plays on as it was");
    }

    // 2. The fresh level takes the entry's place; a pause would keep it frozen, so it ends.
    levels[index] = std::move(fresh);
    manager->SetLevels(std::move(levels));
    if (Gameplay::PauseMenu* pause = scene.FindObjectOfType<Gameplay::PauseMenu>()) pause->Resume();

    // 3. The game's own restart: the controller lets go of the old level and the manager
    //    instantiates the entry again.
    if (Gameplay::MainController* controller = scene.FindObjectOfType<Gameplay::MainController>())
        controller->RestartGame();
    else
        manager->RestartLevel();
    result.reloaded = true;
    Platform::Log("reload: " + result.file + " reloaded, the level restarts");
    return result;
}

}  // namespace App
