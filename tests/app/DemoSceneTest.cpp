#include "app/frontend/DemoScene.h"

#include <gtest/gtest.h>

#include "app/frontend/ClickCounter.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/SceneInput.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"

#include <algorithm>

using namespace App;
using namespace Platform;

// The demo played as a person would: keys walk the capsule, a click on the button counts.
TEST(DemoScene, KeysWalkTheCapsuleAndTheButtonCountsClicks) {
    auto services = Services::InstallForTests();
    Scene scene;
    BuildDemoScene(scene);
    SceneInput input(scene);
    const Vec2 screen(1280, 720);
    input.SetScreenSize(screen);
    SceneObject* player = scene.FindWithTag("Player");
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
    EXPECT_GE(list.shapes.size(), 6u);
    EXPECT_TRUE(std::any_of(list.shapes.begin(), list.shapes.end(), [](const ShapeItem& s) { return s.outlined; }));
}
