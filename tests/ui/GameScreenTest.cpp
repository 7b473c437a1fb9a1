#include <gtest/gtest.h>

#include "flow/ResetStaticState.h"
#include "flow/Statistics.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/LosingScreen.h"

using namespace Gameplay;
using Platform::Text;

namespace {

// The display with a label for each of its texts, as the main scene authors it.
class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() {
        Platform::Services::InstallForTests();
        ResetStaticState();
        Platform::SceneObject* root = scene.CreateObject("Game Screen");
        screen = root->AddComponent<GameScreen>();
        screen->SetCanvasGroup(root->AddComponent<Platform::PanelGroup>());
        auto label = [&](const char* name) { return scene.CreateObject(name, root)->AddComponent<Text>(); };
        level = label("Level");
        coins = label("Coins");
        kills = label("Kills");
        turrets = label("Turrets");
        banner = label("Banner");
        screen->SetLabels({level, coins, kills, turrets, banner});
    }
    ~GameScreenTest() override { ResetStaticState(); }

    Platform::Scene scene;
    GameScreen* screen = nullptr;
    Text *level = nullptr, *coins = nullptr, *kills = nullptr, *turrets = nullptr, *banner = nullptr;
};

TEST_F(GameScreenTest, WritesWhatItIsAskedToShowIntoItsLabels) {
    Statistics::SetLevel(7);
    Statistics::Coins = 6;
    // The controller's order on a load: the bare number first, then the show adds the prefix.
    screen->UpdateCoinsText();
    screen->SetTotalEnemiesCount(12);
    screen->UpdateCurrentLevelText();
    EXPECT_EQ(level->String(), "7");
    screen->SetTotalConstructionsCount(3);
    screen->Enable(true);
    EXPECT_EQ(level->String(), "LEVEL 7");
    EXPECT_EQ(coins->String(), "6");
    EXPECT_EQ(kills->String(), "0/12");
    EXPECT_EQ(turrets->String(), "0/3");
    screen->SetCurrentConstructionsCount(1);
    EXPECT_EQ(turrets->String(), "1/3");
    Statistics::Coins = 8;
    screen->UpdateKilledEnemiesCount(4);
    EXPECT_EQ(kills->String(), "4/12");
    EXPECT_EQ(coins->String(), "8");
}

// The latest banner stays until the next, and showing or hiding the screen clears it.
TEST_F(GameScreenTest, BannersReplaceEachOtherAndGoWithEveryShowOrHide) {
    screen->ShowWaveNumber(2);
    EXPECT_EQ(banner->String(), "WAVE 2");
    screen->GoToNextPositionText();
    EXPECT_EQ(banner->String(), GameScreen::DEFAULT_NEXT_POSITION_WORDING);
    screen->GoToTheHelicopterText();
    EXPECT_EQ(banner->String(), GameScreen::DEFAULT_HELICOPTER_WORDING);
    screen->Enable(false);
    EXPECT_EQ(banner->String(), "");
}

// A screen without labels keeps its texts all the same; a label destroyed under it is skipped.
TEST_F(GameScreenTest, MissingOrDestroyedLabelsAreSkipped) {
    scene.Destroy(&kills->Object());
    scene.Tick(0.02f);
    screen->SetTotalEnemiesCount(5);
    screen->SetLabels({});
    screen->UpdateCoinsText();
    EXPECT_EQ(screen->TotalEnemiesCount(), 5);
    EXPECT_EQ(screen->CoinsText(), "0");
}

TEST(EndScreens, WriteTheKillsLineIntoTheirLabel) {
    Platform::Services::InstallForTests();
    Platform::Scene scene;
    auto* complete = scene.CreateObject("Complete")->AddComponent<CompleteScreen>();
    auto* losing = scene.CreateObject("Losing")->AddComponent<LosingScreen>();
    Text* a = scene.CreateObject("A")->AddComponent<Text>();
    Text* b = scene.CreateObject("B")->AddComponent<Text>();
    complete->SetKillsText(a);
    losing->SetKillsText(b);
    complete->SetKilledEnemiesCount(9);
    losing->SetKilledEnemiesCount(2);
    EXPECT_EQ(a->String(), "TOTAL KILLS: 9");
    EXPECT_EQ(b->String(), "TOTAL KILLS: 2");
}

}  // namespace
