/*
 * Turns a data folder into a running scene: the folder is resolved, its scene file goes through
 * the loader, the main camera is sized, and frames are then ticked. Load must succeed before Frame
 * has a scene worth running. LoadSounds touches no scene, so its failure leaves a loaded one
 * usable.
 */
#include "app/frontend/MainScene.h"

#include <string>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/FrontEndTypes.h"
#include "platform/Camera.h"
#include "platform/DataLoader.h"
#include "platform/Services.h"

namespace App {

bool MainScene::Load(Platform::Scene& scene, const ScreenSize& screen) {
    // The member stays empty when none was set, so each call searches again.
    const std::filesystem::path folder = dataFolder.empty() ? FindDataFolder() : dataFolder;
    if (folder.empty()) {
        Platform::Log(Platform::LogLevel::Error, "main scene: no data folder here or where the game was built from");
        return false;
    }
    // With an error code, a path that cannot be examined counts as no directory instead of
    // throwing.
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        Platform::Log(Platform::LogLevel::Error, "main scene: " + folder.string() + " is not a data folder");
        return false;
    }
    if (!LoadFile(scene, folder / SCENE_FILE)) return false;
    // The camera knows its screen before the first frame, so that it starts framed for it (a
    // portrait screen frames the soldier lower) rather than gliding there from a landscape start.
    if (Platform::Camera* camera = Platform::Camera::Main(scene)) camera->SetViewportSize({screen.width, screen.height});
    return true;
}

bool MainScene::LoadSounds(SoundSet& sounds, std::vector<std::string>* faultLines) const {
    const std::filesystem::path folder = dataFolder.empty() ? FindDataFolder() : dataFolder;
    const std::filesystem::path file = folder / SOUNDS_FILE;
    std::error_code error;
    // An empty folder would leave the bare file name, which resolves against the working
    // directory.
    if (folder.empty() || !std::filesystem::exists(file, error)) {
        Platform::Log(Platform::LogLevel::Warning, "sounds: no " + std::string(SOUNDS_FILE) + " in the data folder; playing silent");
        // Adds nothing to `faultLines`, unlike a file that was read and found faulty.
        return false;
    }
    const std::vector<Platform::DataFault> faults = ReadSounds(file, sounds);
    for (const Platform::DataFault& fault : faults) {
        Platform::Log(Platform::LogLevel::Error, fault.Line());
        if (faultLines) faultLines->push_back(fault.Line());
    }
    return faults.empty();
}

// Leaves the camera's viewport alone; only Load sizes it.
bool MainScene::LoadFile(Platform::Scene& scene, const std::filesystem::path& file) {
    const std::vector<Platform::DataFault> faults = Platform::DataLoader::LoadScene(file, scene, SceneTypes());
    for (const Platform::DataFault& fault : faults) Platform::Log(Platform::LogLevel::Error, fault.Line());
    // A single fault refuses the whole scene.
    if (!faults.empty()) {
        Platform::Log(Platform::LogLevel::Error, "main scene: refused, " + std::to_string(faults.size()) +
                      (faults.size() == 1 ? " fault" : " faults") + " in the authored data");
        return false;
    }
    Platform::Log("main scene: " + file.filename().string() + " loaded");
    return true;
}

// `dt` is passed on unclamped.
void MainScene::Frame(Platform::Scene& scene, float dt) { scene.Tick(dt); }

}  // namespace App
