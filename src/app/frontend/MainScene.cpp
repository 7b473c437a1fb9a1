#include "app/frontend/MainScene.h"

#include "app/frontend/FrontEndServices.h"

namespace App {

bool MainScene::Load(Platform::Scene& scene, const ScreenSize& screen) {
    const std::filesystem::path data = FindDataFolder();
    if (data.empty()) {
        Platform::Log("cannot find data/scene.json (run from the project folder)");
        return false;
    }
    return true;
}

void MainScene::Frame(Platform::Scene& scene, float dt) { scene.Tick(dt); }

}  // namespace App
