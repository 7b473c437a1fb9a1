#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "FlowFixture.h"
#include "progress/Settings.h"
#include "progress/Statistics.h"

using namespace FlowTest;

namespace {

using Lines = std::vector<std::string>;

// Zone 0: 3 sites, 2 to build, 2 enemies; zone 1: 1 site, 1 to build, 3 enemies.
LevelPlan TwoZones(std::string name) {
    LevelPlan plan;
    plan.name = std::move(name);
    plan.zones = {ZonePlan{3, 2, 2, 0, 0}, ZonePlan{1, 1, 3, 0, 0}};
    return plan;
}

class MainControllerTest : public ::testing::Test, public FlowTestBase {
protected:
    void Make(bool debug = false) {
        main = std::make_unique<MainScene>(
            scene, std::vector<Platform::TemplateRef>{MakeLevel(TwoZones("Level 0")), MakeLevel(TwoZones("Level 1")),
                                                      MakeLevel(TwoZones("Level 2"))},
            debug);
        screens.emplace(*main);
    }
    /// Forgets what the screens and the item manager heard so far.
    void Forget() {
        screens->lines.clear();
        PlaceholderJournal::Clear();
    }
    /// First frame of the main scene, then the level's first frame.
    void StartGame() {
        Tick();
        Forget();
        Tick();
    }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += FRAME) Tick();
    }
    /// What a load shows, as the controller promises it: the complete screen goes, the counter
    /// and the display come, the level texts with the display's prefix, empty counts.
    void ExpectLoaded(int levelNumber) const {
        const std::string n = std::to_string(levelNumber);
        EXPECT_EQ(screens->lines, (Lines{"CompleteScreen false", "ConstructionsCount true", "GameScreen true"}));
        EXPECT_EQ(ItemRequests(), (Lines{"Items.SetCharacter()", "Items.SetNonActivatedConstructions(3)"}));
        EXPECT_EQ(main->levelBanner->String(), "LEVEL " + n);  // the bare number came first
        EXPECT_EQ(main->levelBesideBar->String(), n);
        EXPECT_EQ(main->coins->String(), "0");
        EXPECT_EQ(main->turrets->String(), "0/2");
        EXPECT_EQ(main->game->TotalEnemiesCount(), 5);
        EXPECT_EQ(main->bar->FillAmount(), 0.0f);
        EXPECT_TRUE(main->game->IsShown());
    }
    Level& level() const { return main->CurrentLevel(); }
    int Pick() const { return main->colors->CurrentColorSet(); }
    /// Plays zone 0 (no barrels) through to the start of zone 1.
    void ClearZoneZero() {
        BuildTurrets(level(), 0);
        KillEnemies(level());
    }
    void PlayToTheFinish() {
        ClearZoneZero();
        BuildTurrets(level(), 1);
        KillEnemies(level());
        EnterFinish(level());
    }
    static float ScaleOf(const Platform::Text* label) { return label->Object().LocalScale().x; }

    std::unique_ptr<MainScene> main;
    std::optional<ScreenRecorder> screens;
};

TEST_F(MainControllerTest, StartUpHidesTheScreensWritesTheLevelTextAndLoadsTheFirstLevel) {
    Make();
    EXPECT_EQ(scene.GetTime().targetFrameRate, 60);
    Tick();
    // Each screen runs its own hide; the display shows its counter panel on the way.
    EXPECT_EQ(screens->lines, (Lines{"ConstructionsCount true", "GameScreen false", "CompleteScreen false",
                                     "LosingScreen false"}));
    EXPECT_EQ(main->levelBanner->String(), "1");  // the controller's bare number after the hide's "LEVEL 1"
    EXPECT_EQ(main->levelBesideBar->String(), "1");
    EXPECT_FALSE(main->game->IsShown());
    ASSERT_NE(main->manager->CurrentLevel(), nullptr);
    EXPECT_EQ(level().Object().Name(), "Level 0");
}

TEST_F(MainControllerTest, ALoadedLevelIsWiredInTheAgreedOrder) {
    Make();
    Statistics::Coins = 17;  // left over from elsewhere: a level starts at 0
    StartGame();
    ExpectLoaded(1);
    EXPECT_EQ(Statistics::Coins, 0);
    Character* soldier = level().Character();
    EXPECT_EQ(soldier->Joystick(), main->joystick);
    EXPECT_EQ(main->camera->FollowTarget(), &soldier->Object());
    EXPECT_EQ(main->camera->LookAtTarget(), &soldier->Object());
    Tick();
    EXPECT_GT(ScaleOf(main->levelBanner), 1.0f);  // the level banner pulses from 1 up
}

TEST_F(MainControllerTest, ZoneLoopRelaysReachTheDisplayAndTheItems) {
    Make();
    StartGame();
    Forget();
    BuildTurrets(level(), 0);
    EXPECT_EQ(main->turrets->String(), "2/2");
    EXPECT_EQ(main->waveBanner->String(), "WAVE 1");
    EXPECT_EQ(screens->lines, (Lines{"ConstructionsCount false"}));
    EXPECT_EQ(ItemRequests(), (Lines{"Items.RemoveNonActivatedConstuctions()", "Items.SetActivatedConstructions(2)",
                                     "Items.UpdateInteractionUpgradeButtons()"}));
    Tick();
    EXPECT_GT(ScaleOf(main->waveBanner), 0.0f);
    Forget();
    KillEnemies(level());
    // The level has moved to zone 1 before it announces the change: its single site is offered.
    EXPECT_EQ(ItemRequests(), (Lines{"Items.UpdateInteractionUpgradeButtons()", "Items.UpdateInteractionUpgradeButtons()",
                                     "Items.Clear(false)", "Items.SetNonActivatedConstructions(1)"}));
    EXPECT_EQ(screens->lines, (Lines{"ConstructionsCount true"}));
    EXPECT_EQ(main->turrets->String(), "0/1");
    Tick();
    EXPECT_GT(ScaleOf(main->nextPositionBanner), 0.0f);  // the way to the next zone is open
    EXPECT_FLOAT_EQ(main->bar->FillAmount(), 2.0f / 5.0f);
    EXPECT_EQ(Statistics::Coins, 4);
    EXPECT_EQ(main->coins->String(), "4");
    Forget();
    BuildTurrets(level(), 1);
    KillEnemies(level());
    EXPECT_EQ(ItemRequests(),
              (Lines{"Items.RemoveNonActivatedConstuctions()", "Items.SetActivatedConstructions(1)",
                     "Items.UpdateInteractionUpgradeButtons()", "Items.UpdateInteractionUpgradeButtons()",
                     "Items.UpdateInteractionUpgradeButtons()", "Items.UpdateInteractionUpgradeButtons()"}));
    EXPECT_EQ(screens->lines, (Lines{"ConstructionsCount false"}));
    EXPECT_EQ(main->turrets->String(), "1/1");
    EXPECT_EQ(main->bar->FillAmount(), 1.0f);
    EXPECT_EQ(main->coins->String(), "10");
    level().Character()->SetDamage(10);
    Tick();
    EXPECT_GT(main->flash->Opacity(), 0.0f);               // the damage flash
    EXPECT_GT(ScaleOf(main->helicopterBanner), 0.0f);      // waiting for the finish
}

TEST_F(MainControllerTest, CompletionRunsItsExitAndTheButtonLoadsTheNextLevel) {
    Make();
    const Platform::Vec3 playOffset = main->camera->Offset();
    main->camera->SetPortraitLead(4.0f);
    StartGame();
    const int firstPick = Pick();
    Forget();
    PlayToTheFinish();
    ASSERT_GE(screens->lines.size(), 2u);
    EXPECT_EQ(Lines(screens->lines.end() - 2, screens->lines.end()),
              (Lines{"ConstructionsCount true", "GameScreen false"}));
    EXPECT_EQ(ItemRequests().back(), "Items.Clear(true)");
    EXPECT_EQ(main->completeKills->String(), "TOTAL KILLS: 5");
    EXPECT_FALSE(main->complete->IsShown());  // it waits before it fades in
    EXPECT_NE(Pick(), firstPick);             // a new colour set, from the same no-repeat cycle
    EXPECT_EQ(services.haptics->Played(), (std::vector<Platform::HapticType>{Platform::HapticType::Success}));
    // The rig pulls back to follow the helicopter and aims below it: the lift-off shows above the panel.
    ASSERT_NE(level().GetHelicopter(), nullptr);
    EXPECT_EQ(main->camera->FollowTarget(), &level().GetHelicopter()->Object());
    EXPECT_EQ(main->camera->LookAtTarget(), &level().GetHelicopter()->Object());
    EXPECT_LT(main->camera->LookOffset().y, 0.0f);
    EXPECT_GT(glm::length(main->camera->Offset()), glm::length(playOffset));
    EXPECT_EQ(main->camera->PortraitLead(), 0.0f);  // on an upright screen too it frames the helicopter
    EXPECT_TRUE(level().Character()->Locked);
    EXPECT_EQ(Statistics::Level(), 2);
    EXPECT_EQ(SavedValue("CurrentLevelNumber"), 1);

    Forget();
    Run(MainScene::END_SCREEN_DELAY + 0.1f);
    EXPECT_EQ(screens->lines, (Lines{"CompleteScreen true"}));
    Forget();
    main->completeButton->Click();
    EXPECT_TRUE(screens->lines.empty());  // the complete screen stays until the next level reports loaded
    Tick();
    EXPECT_EQ(level().Object().Name(), "Level 1");
    ExpectLoaded(2);
    EXPECT_EQ(main->camera->Offset(), playOffset);  // back to the play framing
    EXPECT_EQ(main->camera->PortraitLead(), 4.0f);
    EXPECT_EQ(main->camera->LookOffset(), Platform::Vec3(0.0f));
    // Framed at once, not gliding down from where the helicopter took the rig.
    EXPECT_EQ(main->camera->Object().Position(), main->camera->DesiredPosition());
}

TEST_F(MainControllerTest, LossRunsItsExitAndKeepsTheCameraAndTheProgress) {
    Make();
    StartGame();
    const int firstPick = Pick();
    BuildTurrets(level(), 0);
    KillEnemies(level());
    Forget();
    level().Character()->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(screens->lines, (Lines{"ConstructionsCount true", "GameScreen false"}));
    EXPECT_EQ(ItemRequests(), (Lines{"Items.Clear(true)"}));
    EXPECT_EQ(main->losingKills->String(), "TOTAL KILLS: 2");
    EXPECT_NE(Pick(), firstPick);
    EXPECT_EQ(services.haptics->Played(), (std::vector<Platform::HapticType>{Platform::HapticType::Failure}));
    EXPECT_EQ(main->camera->FollowTarget(), &level().Character()->Object());
    EXPECT_TRUE(level().Character()->Locked);
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_FALSE(services.preferences->HasKey("CurrentLevelNumber"));
    Run(MainScene::END_SCREEN_DELAY + 0.1f);
    EXPECT_TRUE(main->losing->IsShown());

    // The level goes on without anyone listening: no relay reaches the display any more.
    Forget();
    level().Character()->SetDamage(5);
    BuildTurrets(level(), 1);
    KillEnemies(level());
    EXPECT_TRUE(screens->lines.empty());
    EXPECT_TRUE(ItemRequests().empty());
    EXPECT_EQ(main->coins->String(), "4");
    EXPECT_EQ(main->turrets->String(), "0/1");
    Tick();
    EXPECT_GT(ScaleOf(main->nextPositionBanner), 0.0f);  // the way to the next zone is open
    EXPECT_FLOAT_EQ(main->bar->FillAmount(), 2.0f / 5.0f);
}

TEST_F(MainControllerTest, RestartAfterALossReloadsTheSameLevel) {
    Make();
    StartGame();
    std::vector<int> picks{Pick()};
    level().Character()->SetDamage(Character::MAX_HEALTH);
    picks.push_back(Pick());
    Forget();
    main->losingRestart->Click();
    picks.push_back(Pick());
    EXPECT_EQ(screens->lines, (Lines{"LosingScreen false", "ConstructionsCount true", "GameScreen true"}));
    EXPECT_EQ(main->levelBanner->String(), "LEVEL 1");
    EXPECT_EQ(ItemRequests(), (Lines{"Items.Clear(true)"}));
    // First frame, loss, restart: three picks of one no-repeat cycle over three sets.
    std::sort(picks.begin(), picks.end());
    EXPECT_EQ(picks, (std::vector<int>{0, 1, 2}));
    Forget();
    Tick();
    EXPECT_EQ(level().Object().Name(), "Level 0");
    ExpectLoaded(1);
}

TEST_F(MainControllerTest, RestartDuringPlayUsesTheIndexInMemory) {
    Make();
    StartGame();
    BuildTurrets(level(), 0);
    KillEnemies(level());
    EXPECT_EQ(Statistics::Coins, 4);
    services.preferences->SetInt("CurrentLevelNumber", 2);  // not read by a restart
    const Platform::Ref<Level> old(&level());
    main->gameRestart->Click();
    Tick();
    EXPECT_FALSE(old);
    EXPECT_EQ(level().Object().Name(), "Level 0");
    EXPECT_EQ(Statistics::Coins, 0);
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_EQ(level().CurrentZoneNumber(), 0);
}

TEST_F(MainControllerTest, ASecondEndEventOfTheSameLevelDoesNotReachTheController) {
    Make();
    StartGame();
    Press(Platform::Key::Space);
    Forget();
    Press(Platform::Key::Space);
    Press(Platform::Key::Backspace);
    Run(MainScene::END_SCREEN_DELAY + 0.1f);
    EXPECT_EQ(screens->lines, (Lines{"CompleteScreen true"}));  // only the first win's screen
    EXPECT_TRUE(ItemRequests().empty());
    EXPECT_FALSE(main->losing->IsShown());
    EXPECT_EQ(Statistics::Level(), 2);
    EXPECT_EQ(services.haptics->Played().size(), 1u);
}

TEST_F(MainControllerTest, NoVibrationMeansNoHaptics) {
    for (Platform::Key key : {Platform::Key::Space, Platform::Key::Backspace}) {
        FlowTestBase fresh;
        Settings::SetVibrationEnabled(false);
        Scene local;
        MainScene m(local, {MakeLevel(TwoZones("Level 0")), MakeLevel(TwoZones("Level 1"))});
        local.Tick(FRAME);
        local.Tick(FRAME);
        fresh.services.keyboard->Press(key);
        local.Tick(FRAME);
        EXPECT_TRUE(fresh.services.haptics->Played().empty());
        EXPECT_TRUE(m.CurrentLevel().Character()->Locked);
    }
}

TEST_F(MainControllerTest, CompletionAdvancesTheShownLevelByOneAlsoInDebugMode) {
    Make(true);
    StartGame();
    for (int expected : {2, 3}) {
        Press(Platform::Key::Space);
        EXPECT_EQ(Statistics::Level(), expected);
        main->completeButton->Click();
        Tick();
        EXPECT_EQ(level().Object().Name(), "Level 0");
    }
    EXPECT_FALSE(services.preferences->HasKey("CurrentLevelNumber"));
}

}  // namespace
