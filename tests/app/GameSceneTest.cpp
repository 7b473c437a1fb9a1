#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frontend/MainScene.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/SceneInput.h"
#include "app/frontend/ScriptedPlayer.h"
#include "combat/Character.h"
#include "flow/LevelManager.h"
#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Camera.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/MeshRenderer.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"

using namespace App;
using namespace Platform;
using Action = ScriptedPlayer::Action;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const Vec2 LANDSCAPE(1280, 720);
const Vec2 PORTRAIT(720, 1280);

// The game's own data/scene.json, loaded as the front ends load it.
class GameSceneTest : public ::testing::Test {
protected:
    GameSceneTest() : services(Services::InstallForTests()) {
        Platform::RunStatics::ResetAll();
        loaded = MainScene().LoadFile(scene, std::filesystem::path(DATA_DIR) / "scene.json");
    }
    ~GameSceneTest() override { Platform::RunStatics::ResetAll(); }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) scene.Tick(FRAME);
    }
    Gameplay::SceneUI& Screens() { return *scene.FindObjectOfType<Gameplay::SceneUI>(); }
    std::vector<std::string> ShownTexts(const Vec2& screen) {
        DrawList list;
        SceneDrawer().Build(scene, screen, list);
        std::vector<std::string> texts;
        for (const UiItem& item : list.ui)
            if (item.kind == UiItem::Kind::Text && item.color.a > 0.0f) texts.push_back(item.text);
        return texts;
    }

    Services::TestSet services;
    Scene scene;
    bool loaded = false;
};

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool Inside(const ScreenRect& r, const Vec2& screen) {
    return r.x >= 0.0f && r.y >= 0.0f && r.x + r.width <= screen.x && r.y + r.height <= screen.y;
}

TEST_F(GameSceneTest, TheFirstLevelShowsASoldierACameraAndTheGameScreen) {
    ASSERT_TRUE(loaded) << testing::PrintToString(services.log->Lines());
    Run(0.5f);
    SceneObject* soldier = scene.FindWithTag("Player");
    ASSERT_NE(soldier, nullptr);
    EXPECT_EQ(soldier->Parent(), scene.Find("Levels/Tutorial"));
    EXPECT_NE(soldier->GetComponentInChildren<MeshRenderer>(), nullptr);
    Camera* camera = Camera::Main(scene);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(&camera->Object(), scene.Find("Camera Rig"));
    // The rig frames the soldier in both orientations.
    for (const Vec2& screen : {LANDSCAPE, PORTRAIT}) {
        camera->SetViewportSize(screen);
        const ScreenPoint p = camera->WorldToScreenPoint(soldier->Position());
        EXPECT_FALSE(p.behindCamera);
        EXPECT_NEAR(p.position.x, screen.x * 0.5f, screen.x * 0.1f);
        EXPECT_NEAR(p.position.y, screen.y * 0.5f, screen.y * 0.15f);
    }
    const auto texts = ShownTexts(LANDSCAPE);
    EXPECT_TRUE(Has(texts, "LEVEL 1")) << testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "RESTART"));
    EXPECT_TRUE(Has(texts, "1"));  // the level number beside the kills bar
    const auto* bar = scene.Find("UI/Game Screen/Progress/Bar/Fill")->GetComponent<Image>();
    EXPECT_EQ(bar->FillAmount(), 0.0f);  // none of the level's four enemies killed yet
    EXPECT_FALSE(Has(texts, "LEVEL COMPLETE"));
    EXPECT_FALSE(Has(texts, "LEVEL FAILED"));
    DrawList list;
    SceneDrawer().Build(scene, LANDSCAPE, list);
    EXPECT_GE(list.shapes.size(), 10u);
}

TEST_F(GameSceneTest, TheEndScreensShowTheirTitleKillsAndButton) {
    ASSERT_TRUE(loaded);
    Run(0.2f);
    services.keyboard->Press(Key::Space);
    scene.Tick(FRAME);
    services.keyboard->EndFrame();
    Run(0.6f);  // the end screen waits before it fades in
    auto texts = ShownTexts(LANDSCAPE);
    EXPECT_TRUE(Has(texts, "LEVEL COMPLETE")) << testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "TOTAL KILLS: 7"));  // the tutorial's seven enemies
    EXPECT_TRUE(Has(texts, "CONTINUE"));
    EXPECT_FALSE(Has(texts, "LEVEL 1"));  // the game screen is hidden
    Screens().CompleteScreen()->CompleteZeButton()->Click();
    Run(0.2f);
    services.keyboard->Press(Key::Backspace);
    scene.Tick(FRAME);
    services.keyboard->EndFrame();
    Run(0.6f);
    texts = ShownTexts(LANDSCAPE);
    EXPECT_TRUE(Has(texts, "LEVEL FAILED")) << testing::PrintToString(texts);
    EXPECT_TRUE(Has(texts, "TOTAL KILLS: 0"));
    EXPECT_FALSE(Has(texts, "LEVEL COMPLETE"));
}

// A thumb still down when the level ends steers nothing: its ring is not drawn over the end screen.
TEST_F(GameSceneTest, TheJoystickIsNotDrawnOverAnEndScreen) {
    ASSERT_TRUE(loaded);
    Run(0.2f);
    SceneInput input(scene);
    input.SetScreenSize(LANDSCAPE);
    const auto rings = [this] {
        DrawList list;
        SceneDrawer().Build(scene, LANDSCAPE, list);
        return std::count_if(list.ui.begin(), list.ui.end(), [](const UiItem& i) { return i.ringWidth > 0.0f; });
    };
    const Vec2 thumb(LANDSCAPE.x * 0.2f, LANDSCAPE.y * 0.75f);
    input.PointerDown(thumb);
    input.PointerMove(thumb + Vec2(0, -50));
    ASSERT_TRUE(scene.FindObjectOfType<Joystick>()->IsHeld());
    EXPECT_EQ(rings(), 1);
    for (const Key end : {Key::Space, Key::Backspace}) {
        services.keyboard->Press(end);
        scene.Tick(FRAME);
        services.keyboard->EndFrame();
        Run(0.6f);
        EXPECT_TRUE(scene.FindObjectOfType<Joystick>()->IsHeld());
        EXPECT_EQ(rings(), 0) << (end == Key::Space ? "complete screen" : "losing screen");
        if (end == Key::Space) Screens().CompleteScreen()->CompleteZeButton()->Click();
        Run(0.2f);
    }
}

// Every widget a screen shows stays on the screen and clear of its neighbours, wide or tall.
TEST_F(GameSceneTest, TheScreensLayoutHoldsInLandscapeAndPortrait) {
    ASSERT_TRUE(loaded);
    Run(0.2f);
    const std::vector<const char*> hud = {"UI/Game Screen/Coins", "UI/Game Screen/Progress",
                                          "UI/Game Screen/Constructions Count", "UI/Game Screen/Restart Button"};
    const std::vector<const char*> panels = {"UI/Complete Screen/Panel", "UI/Losing Screen/Panel"};
    for (const Vec2& screen : {LANDSCAPE, PORTRAIT}) {
        UiLayout::Apply(scene, screen);
        std::vector<ScreenRect> rects;
        for (const char* path : hud) {
            SceneObject* o = scene.Find(path);
            ASSERT_NE(o, nullptr) << path;
            rects.push_back(o->GetComponent<UiRect>()->Rect());
            EXPECT_TRUE(Inside(rects.back(), screen)) << path << " on " << screen.x << "x" << screen.y;
        }
        for (std::size_t i = 0; i < rects.size(); ++i)
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                EXPECT_FALSE(Overlap(rects[i], rects[j])) << hud[i] << " and " << hud[j] << " on " << screen.x;
        for (const char* path : panels)
            EXPECT_TRUE(Inside(scene.Find(path)->GetComponent<UiRect>()->Rect(), screen)) << path;
    }
}

// Scripts of key presses and taps, and the levels they lead to. A tap lands where its button
// is laid out, shown or not: a hidden screen must neither take it nor hide what is below.
struct ScriptCase {
    const char* name;
    std::vector<ScriptedPlayer::Step> script;
    std::vector<int> loadedEntries;
    int completed;
    int lost;
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptedRunTest : public GameSceneTest, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptedRunTest, LeadsToTheLevelsOfTheList) {
    ASSERT_TRUE(loaded);
    const ScriptCase& c = GetParam();
    ScriptedPlayer player(scene, *services.keyboard, LANDSCAPE, c.script);
    for (int i = 0; i < 600; ++i) player.Frame(FRAME);
    EXPECT_EQ(player.GetSummary().loadedEntries, c.loadedEntries);
    EXPECT_EQ(player.GetSummary().completed, c.completed);
    EXPECT_EQ(player.GetSummary().lost, c.lost);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptedRunTest,
    ::testing::Values(
        ScriptCase{"TheAutoplayRun", ScriptedPlayer::DefaultScript(), {0, 1, 2, 3, 3}, 3, 1},
        ScriptCase{"HiddenContinueTakesNoTap", {{0.5, Action::TapContinue}}, {0}, 0, 0},
        ScriptCase{"HiddenLosingRestartTakesNoTap", {{0.5, Action::TapRestart}}, {0}, 0, 0},
        ScriptCase{"GameScreenRestartReloads", {{0.5, Action::TapGameRestart}}, {0, 0}, 0, 0},
        // The losing screen lies over the complete screen; hidden, it lets the tap reach Continue.
        ScriptCase{"HiddenLosingScreenLetsContinueThrough", {{0.5, Action::PressSpace}, {1.5, Action::TapContinue}},
                   {0, 1}, 1, 0},
        // Over the end screens the hidden game screen's button is out of reach.
        ScriptCase{"GameScreenRestartIsOutOfReachWhenHidden",
                   {{0.5, Action::PressBackspace}, {1.0, Action::TapGameRestart}}, {0}, 0, 1},
        ScriptCase{"LosingScreenRestartReloadsTheSameEntry",
                   {{0.5, Action::PressSpace}, {1.0, Action::TapContinue}, {1.5, Action::PressBackspace},
                    {2.0, Action::TapRestart}},
                   {0, 1, 1}, 1, 1}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

TEST_F(GameSceneTest, TheAutoplaySummaryNamesTheStoredCounters) {
    ASSERT_TRUE(loaded);
    ScriptedPlayer player(scene, *services.keyboard, LANDSCAPE, ScriptedPlayer::DefaultScript());
    for (int i = 0; i < 600; ++i) player.Frame(FRAME);
    EXPECT_EQ(player.SummaryLine(),
              "autoplay summary: 5 levels loaded (list entries 0, 1, 2, 3, 3), 3 completed, 1 lost; "
              "stored \"Level\" 4, \"CurrentLevelNumber\" 3");
}

// A press on the open ground goes to the joystick, and the keys walk the level's soldier.
TEST_F(GameSceneTest, ThePlayerWalksTheSoldierWithKeysAndDrags) {
    ASSERT_TRUE(loaded);
    Run(0.2f);
    SceneInput input(scene);
    input.SetScreenSize(LANDSCAPE);
    SceneObject* soldier = scene.FindWithTag("Player");
    ASSERT_NE(soldier, nullptr);
    const Vec3 start = soldier->Position();
    input.SetHeldKeys({true, false, false, false});  // forward
    Run(1.0f);
    input.SetHeldKeys({});
    EXPECT_NEAR(soldier->Position().z - start.z, 5.0f, 0.3f);  // five metres a second
    EXPECT_NEAR(soldier->Position().y, start.y, 0.05f);        // on the ground, not through it

    // Drag to the right from low on the left, away from every button and the items under the soldier.
    const Vec2 centre(LANDSCAPE.x * 0.2f, LANDSCAPE.y * 0.75f);
    input.PointerDown(centre);
    input.PointerMove(centre + Vec2(200, 0));
    EXPECT_TRUE(scene.FindObjectOfType<Joystick>()->IsHeld());
    const float x = soldier->Position().x;
    Run(0.5f);
    input.PointerUp(centre + Vec2(200, 0));
    EXPECT_GT(soldier->Position().x, x + 2.0f);
    EXPECT_NEAR(soldier->EulerAngles().y, 90.0f, 2.0f);  // facing where he walks
}

}  // namespace
