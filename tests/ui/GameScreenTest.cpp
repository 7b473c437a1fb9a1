#include <gtest/gtest.h>

#include <cmath>

#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "platform/Text.h"
#include "ui/DamageOverlay.h"
#include "ui/GameScreen.h"

using namespace Gameplay;
using Platform::Text;

namespace {

constexpr float FRAME = 0.05f;

// The display with every widget it drives, as the main scene authors it.
class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() {
        Platform::Services::InstallForTests();
        Platform::RunStatics::ResetAll();
        Platform::SceneObject* root = scene.CreateObject("Game Screen");
        screen = root->AddComponent<GameScreen>();
        group = root->AddComponent<Platform::PanelGroup>();
        screen->SetCanvasGroup(group);
        auto label = [&](const char* name) { return scene.CreateObject(name, root)->AddComponent<Text>(); };
        level = label("Level");
        next = label("Next Position");
        helicopter = label("Helicopter");
        wave = label("Wave");
        besideBar = label("Level Beside Bar");
        coins = label("Coins");
        Platform::SceneObject* counterObject = scene.CreateObject("Constructions Count", root);
        counterGroup = counterObject->AddComponent<Platform::PanelGroup>();
        counter = counterObject->AddComponent<CanvasGroupBased>();
        counter->SetCanvasGroup(counterGroup);
        turrets = scene.CreateObject("Value", counterObject)->AddComponent<Text>();
        bar = scene.CreateObject("Bar", root)->AddComponent<Platform::Image>();
        Platform::SceneObject* flashObject = scene.CreateObject("Damage", root);
        flash = flashObject->AddComponent<Platform::PanelGroup>();
        flash->SetOpacity(0.0f);
        overlay = flashObject->AddComponent<DamageOverlay>();
        overlay->SetCanvasGroup(flash);
        overlay->SetDuration(0.4f);
        screen->SetWidgets({overlay, level, next, helicopter, wave, besideBar, bar, counter, turrets, coins, nullptr});
    }
    ~GameScreenTest() override { Platform::RunStatics::ResetAll(); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
    }
    static float ScaleOf(const Text* label) { return label->Object().LocalScale().x; }

    Platform::Scene scene;
    GameScreen* screen = nullptr;
    Platform::PanelGroup* group = nullptr;
    Platform::PanelGroup* counterGroup = nullptr;
    CanvasGroupBased* counter = nullptr;
    Platform::PanelGroup* flash = nullptr;
    DamageOverlay* overlay = nullptr;
    Platform::Image* bar = nullptr;
    Text *level = nullptr, *next = nullptr, *helicopter = nullptr, *wave = nullptr, *besideBar = nullptr,
         *coins = nullptr, *turrets = nullptr;
};

// Showing and hiding both reset the banners, show the counter and write both level texts;
// only showing pulses the level banner.
TEST_F(GameScreenTest, EnableResetsBannersAndWritesTheLevelEitherWay) {
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "show" : "hide");
        Statistics::SetLevel(12);
        for (Text* t : {level, wave, next, helicopter}) t->Object().SetLocalScale(Platform::Vec3(0.7f));
        counter->Enable(false);
        screen->Enable(enabled);
        EXPECT_EQ(level->String(), "LEVEL 12");
        EXPECT_EQ(besideBar->String(), "12");
        EXPECT_TRUE(counter->IsShown());
        EXPECT_EQ(counterGroup->Opacity(), 1.0f);  // invisible all the same under a hidden screen
        EXPECT_EQ(group->Opacity(), enabled ? 1.0f : 0.0f);
        EXPECT_EQ(screen->IsShown(), enabled);
        scene.Tick(FRAME);
        EXPECT_EQ(ScaleOf(wave), 0.0f);
        EXPECT_EQ(ScaleOf(next), 0.0f);
        EXPECT_EQ(ScaleOf(helicopter), 0.0f);
        if (enabled) EXPECT_GT(ScaleOf(level), 1.0f);  // the pulse starts from 1 and grows
        else EXPECT_EQ(ScaleOf(level), 1.0f);
        Run(3.0f);
        EXPECT_EQ(ScaleOf(level), enabled ? 0.0f : 1.0f);
    }
}

TEST_F(GameScreenTest, TheBareNumberIsOverwrittenByTheShow) {
    Statistics::SetLevel(7);
    screen->UpdateCurrentLevelText();
    EXPECT_EQ(level->String(), "7");
    screen->Enable(true);
    EXPECT_EQ(level->String(), "LEVEL 7");
}

// One pulse: up to 1.5 over 2 s, then down to 0 over 0.5 s.
TEST_F(GameScreenTest, AWaveBannerPulsesAndVanishes) {
    screen->ShowWaveNumber(2);
    EXPECT_EQ(wave->String(), "WAVE 2");
    Run(2.0f);
    EXPECT_NEAR(ScaleOf(wave), 1.5f, 1e-4f);
    Run(0.25f);
    EXPECT_GT(ScaleOf(wave), 0.0f);
    EXPECT_LT(ScaleOf(wave), 1.5f);
    Run(0.25f);
    EXPECT_EQ(ScaleOf(wave), 0.0f);
}

// A second banner does not cancel the first pulse: both write, the later last, and the first
// one's shrink still lands on the label before the second one ends.
TEST_F(GameScreenTest, TwoWaveBannersAtOnceBothRun) {
    wave->Object().SetLocalScale(Platform::Vec3(0.0f));
    screen->ShowWaveNumber(1);
    Run(1.0f);
    screen->ShowWaveNumber(2);
    EXPECT_EQ(wave->String(), "WAVE 2");
    scene.Tick(FRAME);
    EXPECT_EQ(scene.Tweens().Count(), 2u);
    Run(1.5f);  // the first pulse is over, the second still growing
    EXPECT_EQ(scene.Tweens().Count(), 1u);
    Run(1.0f);
    EXPECT_EQ(ScaleOf(wave), 0.0f);
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST_F(GameScreenTest, HintBannersPulseWithTheirAuthoredWording) {
    next->SetString("GO TO THE NEXT POSITION");
    screen->GoToNextPositionText();
    screen->GoToTheHelicopterText();
    scene.Tick(FRAME);
    EXPECT_GT(ScaleOf(next), 0.0f);
    EXPECT_GT(ScaleOf(helicopter), 0.0f);
    EXPECT_EQ(next->String(), "GO TO THE NEXT POSITION");
}

// The hint line stands until it is replaced or cleared, and a new level starts without one.
TEST_F(GameScreenTest, TheHintLineStaysUntilClearedAndGoesWithTheLevel) {
    Platform::SceneObject* panelObject = scene.CreateObject("Hint", &screen->Object());
    auto* panelGroup = panelObject->AddComponent<Platform::PanelGroup>();
    auto* panel = panelObject->AddComponent<CanvasGroupBased>();
    panel->SetCanvasGroup(panelGroup);
    Text* text = scene.CreateObject("Text", panelObject)->AddComponent<Text>();
    GameScreen::Widgets widgets{overlay, level, next, helicopter, wave, besideBar, bar, counter, turrets, coins, nullptr};
    widgets.hintPanel = panel;
    widgets.hintText = text;
    screen->SetWidgets(widgets);
    screen->Enable(true);

    screen->ShowHint("SHOOT THE BARREL TO OPEN THE WAY");
    Run(3.0f);  // longer than any banner pulse
    EXPECT_EQ(text->String(), "SHOOT THE BARREL TO OPEN THE WAY");
    EXPECT_FLOAT_EQ(panelGroup->Opacity(), 1.0f);
    EXPECT_FLOAT_EQ(panelObject->LocalScale().x, 1.0f);
    screen->ShowHint("");
    Run(0.5f);
    EXPECT_FLOAT_EQ(panelGroup->Opacity(), 0.0f);

    screen->ShowHint("GET TO THE HELICOPTER");
    Run(0.5f);
    screen->Enable(false);
    EXPECT_FLOAT_EQ(panelGroup->Opacity(), 0.0f);
}

TEST_F(GameScreenTest, TheBarShowsTheShareKilled) {
    struct Case {
        int total, killed;
        float fill;
    };
    // A level without enemies shows an empty bar, never a NaN fill.
    for (const Case& c : {Case{40, 10, 0.25f}, Case{40, 40, 1.0f}, Case{0, 0, 0.0f}, Case{0, 3, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.killed) + " of " + std::to_string(c.total));
        screen->SetTotalEnemiesCount(c.total);
        EXPECT_EQ(bar->FillAmount(), 0.0f);
        screen->UpdateKilledEnemiesCount(c.killed);
        EXPECT_FALSE(std::isnan(screen->GetProgress()));
        EXPECT_FLOAT_EQ(screen->GetProgress(), c.fill);
        EXPECT_FLOAT_EQ(bar->FillAmount(), c.fill);
    }
}

TEST_F(GameScreenTest, CountersAndCoinsAreWrittenAsTheyCome) {
    Statistics::Coins = 6;
    screen->UpdateCoinsText();
    EXPECT_EQ(coins->String(), "6");
    screen->SetTotalConstructionsCount(3);
    EXPECT_EQ(turrets->String(), "0/3");
    screen->SetCurrentConstructionsCount(1);
    EXPECT_EQ(turrets->String(), "1/3");
    screen->SetTotalConstructionsCount(2);  // a new zone starts from none built
    EXPECT_EQ(turrets->String(), "0/2");
    Statistics::Coins = 8;
    screen->SetTotalEnemiesCount(12);
    screen->UpdateKilledEnemiesCount(4);  // the kill has already paid its coins
    EXPECT_EQ(coins->String(), "8");
}

// Up to full over half the duration, back to 0 over the other half; a second flash during the
// first does not cancel it.
TEST_F(GameScreenTest, DamageFlashesUpAndDownAndFlashesOverlap) {
    screen->ShowDamage();
    Run(0.2f);
    EXPECT_NEAR(flash->Opacity(), 1.0f, 1e-4f);
    Run(0.2f);
    EXPECT_NEAR(flash->Opacity(), 0.0f, 1e-4f);
    screen->ShowDamage();
    Run(0.1f);
    screen->ShowDamage();
    scene.Tick(FRAME);
    EXPECT_EQ(scene.Tweens().Count(), 2u);
    Run(0.6f);
    EXPECT_NEAR(flash->Opacity(), 0.0f, 1e-4f);
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

// A display whose widgets were never linked or are gone still counts.
TEST_F(GameScreenTest, MissingOrDestroyedWidgetsAreSkipped) {
    scene.Destroy(&wave->Object());
    scene.Destroy(&flash->Object());
    scene.Tick(FRAME);
    screen->ShowWaveNumber(1);
    screen->ShowDamage();
    screen->SetWidgets({});
    screen->Enable(true);
    screen->SetTotalEnemiesCount(5);
    screen->UpdateKilledEnemiesCount(1);
    Run(0.5f);
    EXPECT_EQ(screen->CurrentKilledEnemiesCount(), 1);
    EXPECT_TRUE(screen->IsShown());
}

}  // namespace
