#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/frontend/ClickCounter.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/SceneInput.h"
#include "platform/FollowCameraRig.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"

using namespace App;
using namespace Platform;

// The front ends' demo (data/demo/scene.json), kept to try the drawing and input paths on a
// scene that has a bit of everything: played as a person would: keys walk the capsule, a click on the
// button counts, and everything it shows reaches the draw list.
TEST(DemoScene, KeysWalkTheCapsuleAndTheButtonCountsClicks) {
    auto services = Services::InstallForTests();
    Scene scene;
    ASSERT_TRUE(MainScene().LoadFile(scene, std::filesystem::path(DATA_DIR) / "demo" / "scene.json"));
    SceneInput input(scene);
    const Vec2 screen(1280, 720);
    input.SetScreenSize(screen);
    SceneObject* player = scene.Find("Demo Player");
    ASSERT_NE(player, nullptr);

    input.SetHeldKeys({true, false, false, false});
    for (int i = 0; i < 60; ++i) scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(player->Position().z, 5.0f, 0.2f);  // five metres per second, forward
    EXPECT_NEAR(player->Position().x, 0.0f, 1e-3f);
    // The north wall's inner face is at z 11.7: the controller stops the capsule at it.
    for (int i = 0; i < 180; ++i) scene.Tick(1.0f / 60.0f);
    EXPECT_LT(player->Position().z, 11.7f - 0.45f);
    EXPECT_GT(player->Position().z, 10.5f);
    input.SetHeldKeys({});
    // The rig started on its target and follows it at its offset.
    const auto* rig = scene.Find("Demo Camera Rig")->GetComponent<FollowCameraRig>();
    ASSERT_NE(rig, nullptr);
    for (int i = 0; i < 120; ++i) scene.Tick(1.0f / 60.0f);
    EXPECT_NEAR(glm::length(rig->Object().Position() - (player->Position() + rig->Offset())), 0.0f, 0.05f);

    auto* counter = scene.FindObjectOfType<ClickCounter>();
    ASSERT_NE(counter, nullptr);
    UiLayout::Apply(scene, screen);
    SceneObject* button = &counter->Object();
    const Vec2 centre = button->GetComponent<UiRect>()->Rect().Center();
    input.PointerDown(centre);
    input.PointerUp(centre);
    EXPECT_EQ(counter->Clicks(), 1);
    EXPECT_TRUE(services.log->Contains("demo: Clicked 1 time"));
    EXPECT_EQ(button->GetComponentInChildren<Text>()->String(), "Clicked 1 time");

    DrawList list;
    SceneDrawer().Build(scene, screen, list);
    EXPECT_GE(list.shapes.size(), 8u);
    EXPECT_TRUE(std::any_of(list.shapes.begin(), list.shapes.end(), [](const ShapeItem& s) { return s.outlined; }));
    EXPECT_FALSE(list.particles.empty());
    EXPECT_GE(list.ui.size(), 4u);  // panel, button face, two labels
}

// The demo lives in its own file: the game's scene carries none of it.
TEST(DemoScene, LivesInItsOwnFileNotInTheGamesScene) {
    Services::InstallForTests();
    Scene scene;
    ASSERT_TRUE(MainScene().LoadFile(scene, std::filesystem::path(DATA_DIR) / "demo" / "scene.json"));
    for (const char* root : {"Demo Arena", "Demo Player", "Demo Camera Rig", "Demo Screen"})
        EXPECT_NE(scene.Find(root), nullptr) << root;
    Scene game;
    ASSERT_TRUE(MainScene().LoadFile(game, std::filesystem::path(DATA_DIR) / "scene.json"));
    for (const char* root : {"Demo Arena", "Demo Player", "Demo Camera Rig", "Demo Screen"})
        EXPECT_EQ(game.Find(root), nullptr) << root;
}

// A broken scene file is refused whole, with the checker's line for each fault.
TEST(DemoScene, BadDataIsRefusedWithTheCheckersLines) {
    auto services = Services::InstallForTests();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("bad-scene-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                          "-" + std::to_string(reinterpret_cast<std::uintptr_t>(&services)));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "scene.json";
    std::ofstream(file) << R"({ "objects": [
        { "name": "Lamp", "components": [ { "type": "PanelGroup", "opacity": 2 },
                                          { "type": "MeshRenderer", "shape": "Pyramid" } ] },
        { "name": "Walker", "components": [ { "type": "DemoWalker", "joystick": "Nowhere" } ] } ] })";
    Scene scene;
    EXPECT_FALSE(MainScene().LoadFile(scene, file));
    EXPECT_EQ(scene.ObjectCount(), 0u);
    const auto& lines = services.log->Lines();
    const auto has = [&](const std::string& piece) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(piece) != std::string::npos && l.find("scene.json: /") != std::string::npos;
        });
    };
    EXPECT_TRUE(has("/objects/0/components/0/opacity: ")) << testing::PrintToString(lines);
    EXPECT_TRUE(has("/objects/0/components/1/shape: ")) << testing::PrintToString(lines);
    EXPECT_TRUE(has("/objects/1/components/0/joystick: ")) << testing::PrintToString(lines);
    EXPECT_EQ(lines.back(), "main scene: refused, 3 faults in the authored data");
    std::filesystem::remove_all(folder);
}
