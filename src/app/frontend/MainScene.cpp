#include "app/frontend/MainScene.h"

#include "app/frontend/DemoScene.h"
#include "platform/Services.h"

namespace App {

bool MainScene::Load(Platform::Scene& scene, const ScreenSize& screen) {
    // Until the data loader reads data/scene.json, the demo is built in code.
    BuildDemoScene(scene);
    Platform::Log("demo scene ready: drag or use WASD/arrows to walk, click the button");
    return true;
}

void MainScene::Frame(Platform::Scene& scene, float dt) { scene.Tick(dt); }

}  // namespace App
