#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/Settings.h"
#include "flow/Statistics.h"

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
    }
    /// First frame of the main scene, then the level's first frame.
    void StartGame() {
        Tick();
        PlaceholderJournal::Clear();
        Tick();
    }
    /// The whole load, as the controller promises it.
    static Lines LoadSequence(int levelNumber) {
        const std::string n = std::to_string(levelNumber);
        return {"Items.SetCharacter()",
                "Items.SetNonActivatedConstructions(3)",
                "GameScreen.UpdateCoinsText(0)",
                "GameScreen.SetTotalEnemiesCount(5)",
                "CompleteScreen.Enable(false)",
                "GameScreen.UpdateCurrentLevelText(" + n + ")",
                "GameScreen.SetTotalConstructionsCount(2)",
                "GameScreen.Enable(true)"};
    }
    Level& level() const { return main->CurrentLevel(); }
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

    std::unique_ptr<MainScene> main;
};

TEST_F(MainControllerTest, StartUpHidesTheScreensWritesTheLevelTextAndLoadsTheFirstLevel) {
    Make();
    EXPECT_EQ(scene.GetTime().targetFrameRate, 60);
    Tick();
    EXPECT_EQ(Journal(), (Lines{"GameScreen.Enable(false)", "CompleteScreen.Enable(false)",
                                "LosingScreen.Enable(false)", "ColorManager.ChangeColorSet()",
                                "GameScreen.UpdateCurrentLevelText(1)"}));
    ASSERT_NE(main->manager->CurrentLevel(), nullptr);
    EXPECT_EQ(level().Object().Name(), "Level 0");
}

TEST_F(MainControllerTest, ALoadedLevelIsWiredInTheAgreedOrder) {
    Make();
    Statistics::Coins = 17;  // left over from elsewhere: a level starts at 0
    StartGame();
    EXPECT_EQ(Journal(), LoadSequence(1));
    EXPECT_EQ(Statistics::Coins, 0);
    Character* soldier = level().Character();
    EXPECT_EQ(soldier->Joystick(), main->joystick);
    EXPECT_EQ(main->camera->FollowTarget(), &soldier->Object());
    EXPECT_EQ(main->camera->LookAtTarget(), &soldier->Object());
    EXPECT_TRUE(main->game->IsShown());
}

TEST_F(MainControllerTest, ZoneLoopRelaysReachTheDisplayAndTheItems) {
    Make();
    StartGame();
    PlaceholderJournal::Clear();
    BuildTurrets(level(), 0);
    EXPECT_EQ(Journal(), (Lines{"GameScreen.SetCurrentConstructionsCount(1)",
                                "GameScreen.SetCurrentConstructionsCount(2)",
                                "GameScreen.ShowWaveNumber(1)",
                                "ConstructionsCount.Enable(false, 0.25)",
                                "Items.RemoveNonActivatedConstuctions()",
                                "Items.SetActivatedConstructions(2)",
                                "Items.UpdateInteractionUpgradeButtons()"}));
    PlaceholderJournal::Clear();
    KillEnemies(level());
    // The level has moved to zone 1 before it announces the change: its single site is offered.
    EXPECT_EQ(Journal(), (Lines{"GameScreen.UpdateKilledEnemiesCount(1)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "GameScreen.UpdateKilledEnemiesCount(2)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "Items.Clear(false)",
                                "Items.SetNonActivatedConstructions(1)",
                                "ConstructionsCount.Enable(true, 0.25)",
                                "GameScreen.SetTotalConstructionsCount(1)"}));
    EXPECT_EQ(Statistics::Coins, 4);
    EXPECT_EQ(main->game->CoinsText(), "4");
    PlaceholderJournal::Clear();
    level().Character()->SetDamage(10);
    BuildTurrets(level(), 1);
    KillEnemies(level());
    EXPECT_EQ(Journal(), (Lines{"GameScreen.ShowDamage()",
                                "GameScreen.SetCurrentConstructionsCount(1)",
                                "GameScreen.ShowWaveNumber(1)",
                                "ConstructionsCount.Enable(false, 0.25)",
                                "Items.RemoveNonActivatedConstuctions()",
                                "Items.SetActivatedConstructions(1)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "GameScreen.UpdateKilledEnemiesCount(3)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "GameScreen.UpdateKilledEnemiesCount(4)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "GameScreen.UpdateKilledEnemiesCount(5)",
                                "Items.UpdateInteractionUpgradeButtons()",
                                "GameScreen.GoToTheHelicopterText()"}));
}

TEST_F(MainControllerTest, CompletionRunsItsExitAndTheButtonLoadsTheNextLevel) {
    Make();
    StartGame();
    PlaceholderJournal::Clear();
    PlayToTheFinish();
    const Lines all = Journal();
    ASSERT_GE(all.size(), 6u);
    const Lines tail(all.end() - 6, all.end());
    EXPECT_EQ(tail, (Lines{"GameScreen.GoToTheHelicopterText()", "GameScreen.Enable(false)",
                           "CompleteScreen.SetKilledEnemiesCount(5)", "CompleteScreen.Enable(true)",
                           "Items.Clear(true)", "ColorManager.ChangeColorSet()"}));
    EXPECT_EQ(services.haptics->Played(), (std::vector<Platform::HapticType>{Platform::HapticType::Success}));
    EXPECT_EQ(main->camera->FollowTarget(), nullptr);
    EXPECT_EQ(main->camera->LookAtTarget(), nullptr);
    EXPECT_TRUE(level().Character()->Locked);
    EXPECT_EQ(Statistics::Level(), 2);
    EXPECT_EQ(SavedValue("CurrentLevelNumber"), 1);
    EXPECT_EQ(main->complete->KilledEnemiesCountText(), "TOTAL KILLS: 5");

    PlaceholderJournal::Clear();
    Tick();
    main->completeButton->Click();
    EXPECT_TRUE(Journal().empty());  // the complete screen stays until the next level reports loaded
    Tick();
    EXPECT_EQ(level().Object().Name(), "Level 1");
    EXPECT_EQ(Journal(), LoadSequence(2));
}

TEST_F(MainControllerTest, LossRunsItsExitAndKeepsTheCameraAndTheProgress) {
    Make();
    StartGame();
    BuildTurrets(level(), 0);
    KillEnemies(level());
    PlaceholderJournal::Clear();
    level().Character()->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(Journal(), (Lines{"GameScreen.ShowDamage()", "GameScreen.Enable(false)",
                                "LosingScreen.SetKilledEnemiesCount(2)", "LosingScreen.Enable(true)",
                                "Items.Clear(true)", "ColorManager.ChangeColorSet()"}));
    EXPECT_EQ(services.haptics->Played(), (std::vector<Platform::HapticType>{Platform::HapticType::Failure}));
    EXPECT_EQ(main->camera->FollowTarget(), &level().Character()->Object());
    EXPECT_TRUE(level().Character()->Locked);
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_FALSE(services.preferences->HasKey("CurrentLevelNumber"));
    EXPECT_EQ(main->losing->KilledEnemiesCountText(), "TOTAL KILLS: 2");

    // The level goes on without anyone listening: no relay reaches the display any more.
    PlaceholderJournal::Clear();
    level().Character()->SetDamage(5);
    BuildTurrets(level(), 1);
    KillEnemies(level());
    EXPECT_TRUE(Journal().empty());
}

TEST_F(MainControllerTest, RestartAfterALossReloadsTheSameLevel) {
    Make();
    StartGame();
    level().Character()->SetDamage(Character::MAX_HEALTH);
    PlaceholderJournal::Clear();
    main->losingRestart->Click();
    EXPECT_EQ(Journal(), (Lines{"ColorManager.ChangeColorSet()", "LosingScreen.Enable(false)",
                                "GameScreen.UpdateCurrentLevelText(1)", "GameScreen.Enable(true)",
                                "Items.Clear(true)"}));
    EXPECT_EQ(main->colors->ChangeCount(), 3);  // first frame, loss, restart
    PlaceholderJournal::Clear();
    Tick();
    EXPECT_EQ(level().Object().Name(), "Level 0");
    EXPECT_EQ(Journal(), LoadSequence(1));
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
    PlaceholderJournal::Clear();
    Press(Platform::Key::Space);
    Press(Platform::Key::Backspace);
    EXPECT_TRUE(Journal().empty());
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
