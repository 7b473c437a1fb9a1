#include "app/frontend/LevelWalk.h"

#include <memory>
#include <string>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/MainScene.h"
#include "flow/Level.h"
#include "flow/LevelCheck.h"
#include "flow/LevelManager.h"
#include "platform/RunState.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "progress/Constants.h"

namespace App {

namespace {

// Frames run after the start: the level's own Start builds its navigation mesh in the first.
constexpr int FRAMES = 2;

}  // namespace

int WalkLevels(const std::filesystem::path& dataFolder, std::ostream& out) {
    int faults = 0;
    for (int index = 0;; ++index) {
        // As a person opening the game at that entry of the list, with nothing of the last start left.
        const auto log = std::make_shared<Platform::MemoryLog>();
        InstallServices(RunMode::Headless, log);
        Platform::RunStatics::ResetAll();
        Platform::Services::Get().preferences->SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, index);
        Platform::Scene scene;
        MainScene main;
        main.SetDataFolder(dataFolder);
        if (!main.Load(scene, ScreenSize{1280.0f, 720.0f})) return faults;  // the checker has said why
        const auto* list = scene.FindObjectOfType<Gameplay::LevelManager>();
        if (!list || index >= list->LevelsCount()) break;
        for (int f = 0; f < FRAMES; ++f) main.Frame(scene, 1.0f / 60.0f);
        const Gameplay::Level* level = list->CurrentLevel();
        const auto& source = list->Levels()[static_cast<std::size_t>(index)];
        const std::string file = source ? source->Source() : "level " + std::to_string(index);
        if (!level) {
            out << file << ": /: the level did not start as entry " << index << " of the list\n";
            ++faults;
            continue;
        }
        for (const std::string& fault : Gameplay::LevelPlayFaults(*level)) {
            out << file << ": /: " << fault << "\n";
            ++faults;
        }
        for (const std::string& line : log->Lines())
            if (line.rfind("Navigation:", 0) == 0) {
                out << file << ": /: " << line << "\n";
                ++faults;
            }
    }
    return faults;
}

}  // namespace App
