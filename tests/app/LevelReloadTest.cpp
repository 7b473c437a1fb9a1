#include "app/frontend/LevelReload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/frontend/MainScene.h"
#include "combat/Character.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Services.h"
#include "ui/GameScreen.h"
#include "ui/PauseMenu.h"

using namespace App;
using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
namespace fs = std::filesystem;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::trunc) << text; }

// Replaces the first `from` in a file; the test fails when it is not there, so edits never go quietly missing.
void Edit(const fs::path& file, const std::string& from, const std::string& to) {
    std::string text = ReadText(file);
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << file;
    text.replace(at, from.size(), to);
    WriteText(file, text);
}

// The shipped data copied to a folder of its own (not named data/, as a designer's copy may not
// be), played as the windowed game plays it with --data.
class LevelReloadTest : public ::testing::Test {
protected:
    LevelReloadTest() : services(Services::InstallForTests()) {
        Platform::RunStatics::ResetAll();
        folder = fs::temp_directory_path() /
                 ("level_reload_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder);
        fs::copy(DATA_DIR, folder, fs::copy_options::recursive);
        main.SetDataFolder(folder);
        loaded = main.Load(scene, {});
        Run(0.5f);
    }
    ~LevelReloadTest() override {
        Platform::RunStatics::ResetAll();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) main.Frame(scene, FRAME);
    }
    Gameplay::Level* Playing() const { return scene.FindObjectOfType<Gameplay::LevelManager>()->CurrentLevel(); }
    bool Logged(const std::string& part) const {
        for (const std::string& line : services.log->Lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    Services::TestSet services;
    Scene scene;
    MainScene main;
    fs::path folder;
    bool loaded = false;
};

}  // namespace

// A broken file, whether the level's own or one it reaches, is reported line by line and the
// running level keeps going untouched: same objects, same coins, still ticking.
TEST_F(LevelReloadTest, ABrokenFileIsReportedAndTheLevelPlaysOn) {
    ASSERT_TRUE(loaded) << testing::PrintToString(services.log->Lines());
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* expected;  // a piece of the checker's line
    };
    const Case cases[] = {
        {"levels/tutorial.json", "\"name\": \"Tutorial\"", "\"name\": \"Tutorial\",,", "tutorial.json: /"},
        {"soldier/soldier.json", "\"speed\": 5", "\"speed\": \"fast\"", "soldier.json: /components/"},
        {"levels/tutorial.json", "\"type\": \"LearningLevel\"", "\"type\": \"LearningLevl\"", "LearningLevel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string before = ReadText(folder / c.file);
        Edit(folder / c.file, c.from, c.to);
        Gameplay::Level* level = Playing();
        ASSERT_NE(level, nullptr);
        const Ref<SceneObject> root(&level->Object());
        Gameplay::Statistics::Coins = 6;
        services.log->Clear();

        const LevelReloadResult result = LevelReload::Run(scene, folder);
        EXPECT_FALSE(result.reloaded);
        ASSERT_FALSE(result.faults.empty());
        EXPECT_NE(result.faults.front().find(c.expected), std::string::npos) << result.faults.front();
        EXPECT_TRUE(Logged(c.expected)) << "the checker's lines go to the log";
        EXPECT_TRUE(Logged("the level plays on"));
        Run(0.2f);
        EXPECT_TRUE(root) << "the running level stays";
        EXPECT_EQ(Playing(), level);
        EXPECT_EQ(Gameplay::Statistics::Coins, 6);
        WriteText(folder / c.file, before);
    }
}

// An edited level (and a template it reaches) replaces the running one: the old level goes, the
// new one carries the edits, starts from its beginning with the game screen up, even when the
// edit comes while paused; a broken attempt before it changes nothing.
TEST_F(LevelReloadTest, AGoodEditReplacesTheLevelThroughARestart) {
    ASSERT_TRUE(loaded) << testing::PrintToString(services.log->Lines());
    Gameplay::Level* old = Playing();
    ASSERT_NE(old, nullptr);
    const Ref<SceneObject> oldRoot(&old->Object());
    Gameplay::Statistics::Coins = 8;
    Edit(folder / "soldier/soldier.json", "\"speed\": 5", "\"speed\": 7.5");
    Edit(folder / "levels/tutorial.json", "\"name\": \"Tutorial\",", "\"name\": \"Tutorial\", \"children\": [ { \"name\": \"Designer Marker\" } ],");
    // The edit above gives the root a second "children": a fault, fixed by moving the marker inside.
    EXPECT_FALSE(LevelReload::Run(scene, folder).reloaded);
    EXPECT_EQ(Playing(), old);
    Edit(folder / "levels/tutorial.json", "\"children\": [ { \"name\": \"Designer Marker\" } ],", "");
    Edit(folder / "levels/tutorial.json", "\"children\": [", "\"children\": [ { \"name\": \"Designer Marker\" },");
    scene.FindObjectOfType<Gameplay::PauseMenu>()->Pause();

    const LevelReloadResult result = LevelReload::Run(scene, folder);
    EXPECT_TRUE(result.reloaded) << testing::PrintToString(result.faults);
    EXPECT_TRUE(result.faults.empty());
    EXPECT_TRUE(Logged("reloaded"));
    Run(0.5f);
    EXPECT_FALSE(oldRoot) << "the old level is gone";
    Gameplay::Level* fresh = Playing();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_NE(scene.Find("Levels/Tutorial/Designer Marker"), nullptr);
    ASSERT_NE(fresh->Character(), nullptr);
    EXPECT_FLOAT_EQ(fresh->Character()->Speed(), 7.5f) << "a reached template is read anew too";
    EXPECT_EQ(Gameplay::Statistics::Coins, 0) << "the level starts over";
    EXPECT_FALSE(scene.FindObjectOfType<Gameplay::PauseMenu>()->Paused());
    EXPECT_TRUE(scene.FindObjectOfType<Gameplay::GameScreen>()->IsShown());
    EXPECT_EQ(scene.FindObjectOfType<Gameplay::LevelManager>()->CurrentLevelNumber(), 0);
}
