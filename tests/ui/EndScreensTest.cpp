#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/RunState.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Text.h"
#include "ui/CompleteScreen.h"
#include "ui/LosingScreen.h"

using namespace Gameplay;

namespace {

constexpr float FRAME = 0.05f;
constexpr float DELAY = 1.0f;

// The two twins behind one face, so that every case runs on both.
struct EndScreen {
    CanvasGroupBased* screen = nullptr;
    ZeButton* button = nullptr;
    Platform::Text* kills = nullptr;
    Platform::SceneObject* container = nullptr;
    Platform::PanelGroup* group = nullptr;
    std::function<void(int)> setKills;
    std::function<void(float)> setDelay;
};

template <class S>
EndScreen Make(Platform::Scene& scene, const char* name) {
    EndScreen e;
    Platform::SceneObject* root = scene.CreateObject(name);
    auto* s = root->AddComponent<S>();
    e.screen = s;
    e.group = root->AddComponent<Platform::PanelGroup>();
    e.group->SetOpacity(0.0f);  // authored hidden, as in the main scene
    e.group->SetInteractable(false);
    e.group->SetBlocksPointerHits(false);
    s->SetCanvasGroup(e.group);
    e.container = scene.CreateObject("Container", root);
    s->SetContainer(e.container);
    e.kills = scene.CreateObject("Kills", e.container)->AddComponent<Platform::Text>();
    s->SetKilledEnemiesCountText(e.kills);
    e.button = scene.CreateObject("Button", e.container)->AddComponent<ZeButton>();
    if constexpr (std::is_same_v<S, CompleteScreen>) s->SetCompleteZeButton(e.button);
    else s->SetRestartZeButton(e.button);
    s->SetShowDuration(DELAY);
    e.setKills = [s](int n) { s->SetKilledEnemiesCount(n); };
    e.setDelay = [s](float d) { s->SetShowDuration(d); };
    return e;
}

class EndScreensTest : public ::testing::TestWithParam<const char*> {
protected:
    EndScreensTest() {
        Platform::Services::InstallForTests();
        Platform::RunStatics::ResetAll();
        e = std::string(GetParam()) == "Complete" ? Make<CompleteScreen>(scene, "Complete Screen")
                                                  : Make<LosingScreen>(scene, "Losing Screen");
        e.screen->OnEnableAll.Add(Platform::Delegate<bool>::FromFunction([this](bool v) { heard.push_back(v); }));
        scene.Tick(FRAME);  // the first frame fixes the wait and folds the content away
    }
    ~EndScreensTest() override { Platform::RunStatics::ResetAll(); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
    }
    float Scale() const { return e.container->LocalScale().x; }

    Platform::Scene scene;
    EndScreen e;
    std::vector<bool> heard;
};

TEST_P(EndScreensTest, WritesTheKillsLine) {
    for (int n : {25, 7, 0}) {
        e.setKills(n);
        EXPECT_EQ(e.kills->String(), "TOTAL KILLS: " + std::to_string(n));
    }
}

// Invisible and deaf while it waits; then a 0.1 s fade with input on at once, and a pop to
// 1.25 and back to 1.
TEST_P(EndScreensTest, WaitsThenFadesInAndPops) {
    EXPECT_EQ(Scale(), 0.0f);
    e.screen->Enable(true);
    Run(DELAY - FRAME);
    EXPECT_FALSE(e.screen->IsShown());
    EXPECT_EQ(e.group->Opacity(), 0.0f);
    EXPECT_FALSE(e.group->Interactable());
    EXPECT_TRUE(heard.empty());
    scene.Tick(FRAME);
    EXPECT_TRUE(e.screen->IsShown());
    EXPECT_TRUE(e.group->Interactable());
    EXPECT_TRUE(e.group->BlocksPointerHits());
    EXPECT_EQ(heard, std::vector<bool>{true});
    Run(0.25f);
    EXPECT_NEAR(Scale(), 1.25f, 1e-4f);
    EXPECT_NEAR(e.group->Opacity(), 1.0f, 1e-4f);
    Run(0.1f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

// Hiding during the wait does not stop the show: it comes all the same after the wait.
TEST_P(EndScreensTest, HidingDuringTheWaitDoesNotStopTheShow) {
    e.screen->Enable(true);
    Run(DELAY / 2);
    e.screen->Enable(false);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_EQ(Scale(), 0.0f);
    Run(DELAY / 2);
    EXPECT_TRUE(e.screen->IsShown());
    Run(0.4f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
}

// Two shows: two routines, each with its own fade and pop.
TEST_P(EndScreensTest, ShowingTwiceShowsTwice) {
    e.screen->Enable(true);
    Run(0.2f);
    e.screen->Enable(true);
    Run(DELAY);
    EXPECT_EQ(heard, (std::vector<bool>{true, true}));
    Run(0.4f);
    EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
    Run(CompleteScreen::COUNT_SECONDS);  // the complete screen's count-up comes after its pop
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

// The wait is fixed on the first frame.
TEST_P(EndScreensTest, ChangingTheDelayLaterHasNoEffect) {
    e.setDelay(5.0f);
    e.screen->Enable(true);
    Run(DELAY);
    EXPECT_TRUE(e.screen->IsShown());
}

TEST_P(EndScreensTest, HidingIsInstantAndFoldsTheContent) {
    e.screen->Enable(true);
    Run(DELAY + 0.5f);
    e.screen->Enable(false);
    EXPECT_FALSE(e.screen->IsShown());
    EXPECT_EQ(e.group->Opacity(), 0.0f);
    EXPECT_FALSE(e.group->BlocksPointerHits());
    EXPECT_EQ(Scale(), 0.0f);
}

// A screen destroyed during its wait takes its routine with it.
TEST_P(EndScreensTest, DestroyedDuringTheWaitShowsNothing) {
    e.screen->Enable(true);
    scene.Destroy(&e.screen->Object());
    Run(DELAY + 0.5f);
    EXPECT_TRUE(heard.empty());
}

INSTANTIATE_TEST_SUITE_P(Both, EndScreensTest, ::testing::Values("Complete", "Losing"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

namespace {

// The complete screen's lines wait at zero while the screen comes up, count up together once its
// content has popped, and stand at the level's figures after the count.
TEST(CompleteScreenTest, CountsUpTheCoinsAndTheTimeOnceItIsUp) {
    Platform::Services::InstallForTests();
    Platform::RunStatics::ResetAll();
    Platform::Scene scene;
    EndScreen e = Make<CompleteScreen>(scene, "Complete Screen");
    auto* complete = static_cast<CompleteScreen*>(e.screen);
    auto* coins = scene.CreateObject("Coins", e.container)->AddComponent<Platform::Text>();
    auto* time = scene.CreateObject("Time", e.container)->AddComponent<Platform::Text>();
    complete->SetSummaryTexts(coins, time);
    scene.Tick(FRAME);
    const auto run = [&](float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
    };

    complete->SetLevelSummary(36, 92.4f);
    complete->Enable(true);
    EXPECT_EQ(coins->String(), "COINS EARNED: 0");
    EXPECT_EQ(time->String(), "TIME: 0:00");
    const float popped = DELAY + Gameplay::EndScreen::POP_GROW_SECONDS + Gameplay::EndScreen::POP_SETTLE_SECONDS;
    run(popped);
    EXPECT_EQ(coins->String(), "COINS EARNED: 0");  // still popping
    run(CompleteScreen::COUNT_SECONDS / 2.0f + 2 * FRAME);
    EXPECT_NE(coins->String(), "COINS EARNED: 0");
    EXPECT_NE(coins->String(), "COINS EARNED: 36");
    run(CompleteScreen::COUNT_SECONDS);
    EXPECT_EQ(coins->String(), "COINS EARNED: 36");
    EXPECT_EQ(time->String(), "TIME: 1:32");
    Platform::RunStatics::ResetAll();
}

TEST(CompleteScreenTest, TimeLinesInMinutesAndSeconds) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "TIME: 0:00"}, {9.4f, "TIME: 0:09"}, {59.6f, "TIME: 1:00"}, {125.0f, "TIME: 2:05"}, {-3.0f, "TIME: 0:00"}};
    for (const auto& [seconds, line] : cases) EXPECT_EQ(CompleteScreen::TimeLine(seconds), line) << seconds;
}

TEST(LosingScreenTest, SaysHowFarTheSoldierGot) {
    Platform::Services::InstallForTests();
    Platform::Scene scene;
    EndScreen e = Make<LosingScreen>(scene, "Losing Screen");
    auto* losing = static_cast<LosingScreen*>(e.screen);
    auto* zone = scene.CreateObject("Zone", e.container)->AddComponent<Platform::Text>();
    losing->SetZoneReachedText(zone);
    losing->SetZoneReached(2, 3);
    EXPECT_EQ(zone->String(), "ZONE 2 OF 3");
}

}  // namespace
