/*
 * Loads the shipped scene and level files and plays them frame by frame, then checks a small
 * faulty data set without playing it. The fixture registers platform and game types first, since
 * the loaders work from that registry. Loading reports faults as a list, and the playing tests
 * insist that it is empty before they look up the level manager. Play then advances through key
 * presses, button clicks and ticks, with progress read back from the saved preferences.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FlowFixture.h"
#include "flow/GameTypes.h"
#include "progress/Statistics.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"

using namespace FlowTest;
namespace fs = std::filesystem;

namespace {

class AuthoredDataTest : public ::testing::Test, public FlowTestBase {
protected:
    AuthoredDataTest() {
        Platform::RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
    }
    Platform::TypeRegistry registry;
};

// Gives one line per fault and an empty string for none. It serves both as failure text and as the
// text searched for expected faults.
std::string Lines(const std::vector<Platform::DataFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.Line() + "\n";
    return out;
}

TEST_F(AuthoredDataTest, TheMainScenePlaysThroughItsLevelList) {
    const auto faults = Platform::DataLoader::LoadScene(fs::path(DATA_DIR) / "scene.json", scene, registry);
    ASSERT_TRUE(faults.empty()) << Lines(faults);
    auto* manager = scene.FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    Tick(2);
    ASSERT_NE(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(manager->CurrentLevel()->Object().Name(), "Tutorial");
    EXPECT_EQ(manager->CurrentLevel()->Object().Parent(), scene.Find("Levels"));

    // Every level of the shipped list in order, then the wrap past the tutorial to the first level.
    auto* complete = scene.FindObjectOfType<CompleteScreen>();
    ASSERT_TRUE(complete && complete->CompleteZeButton());
    for (const char* next : {"Outpost", "Supply Lanes", "Dry Creek", "Quarry", "Depot", "Frozen Canyon", "Fortress",
                             "Last Stand", "Outpost"}) {
        // Press already runs a frame with the key down. The click then asks for the next level,
        // whose name is checked after one more frame.
        Press(Platform::Key::Space);
        complete->CompleteZeButton()->Click();
        Tick();
        ASSERT_EQ(manager->CurrentLevel()->Object().Name(), next);
    }
    // Levels count from 0 with the tutorial at 0, so the wrap from "Last Stand" at 8 lands on
    // "Outpost" at 1.
    EXPECT_EQ(SavedValue("CurrentLevelNumber"), 1);
}

// The small two-zone level behind the shipped tutorial, as the list once held it: the whole flow
// of a level, event by event.
TEST_F(AuthoredDataTest, TheTwoZoneLevelPlaysThroughBuildFightBarrelAndFinish) {
    const auto faults = Platform::DataLoader::LoadScene(fs::path(DATA_DIR) / "scene.json", scene, registry);
    ASSERT_TRUE(faults.empty()) << Lines(faults);
    auto* manager = scene.FindObjectOfType<LevelManager>();
    ASSERT_NE(manager, nullptr);
    Platform::DataLoader loader(registry);
    std::vector<Platform::DataFault> levelFaults;
    std::vector<Platform::TemplateRef> levels;
    for (const char* file : {"tutorial.json", "one_zone.json", "two_zones.json"})
        levels.push_back(loader.LoadTemplate(fs::path(DATA_DIR) / "levels" / file, levelFaults));
    ASSERT_TRUE(levelFaults.empty()) << Lines(levelFaults);
    // Replaces the scene's own list before any frame has run, so the first level loaded already
    // comes from these three.
    manager->SetLevels(levels);
    Tick(2);
    ASSERT_EQ(manager->CurrentLevel()->Object().Name(), "Tutorial");

    // Skip the tutorial and the one-zone level.
    auto* complete = scene.FindObjectOfType<CompleteScreen>();
    ASSERT_TRUE(complete && complete->CompleteZeButton());
    for (const char* next : {"Level One Zone", "Level Two Zones"}) {
        Press(Platform::Key::Space);
        complete->CompleteZeButton()->Click();
        Tick();
        ASSERT_EQ(manager->CurrentLevel()->Object().Name(), next);
    }

    // The two-zone level: build, fight, blow a barrel, build and fight again, reach the finish.
    Level& level = *manager->CurrentLevel();
    ASSERT_EQ(level.Object().Name(), "Level Two Zones");
    LevelRecorder recorder;
    // Attached when the level is already current, which is why the expected events contain no
    // "Loaded".
    recorder.Attach(level);
    // Both pointers are fetched before the first Activate, so a change to the list during the loop
    // cannot affect the second.
    for (Construction* site : {level.Constructions()[0].Get(), level.Constructions()[1].Get()})
        site->Activate(ConstructionType::Second);
    // 76 frames of 0.02 s make 1.52 s. 75 would make exactly 1.5 s and leave the outcome to float
    // rounding.
    Tick(76);  // the builds take 1.5 s
    // ClearZone gives up quietly after 3000 rounds, so the zone number asserted below is what
    // exposes a fight that was not won.
    ClearZone(level);
    // The soldier may have shot a barrel of the zone himself by now; otherwise the test does.
    if (SceneObject* barrel = level.Object().Find("Zone 1/Barrel 1")) barrel->GetComponent<Barrel>()->SetDamage(1);
    ASSERT_EQ(level.CurrentZoneNumber(), 1);
    ASSERT_FALSE(level.Constructions().empty());
    level.Constructions()[0]->Activate(ConstructionType::First);
    Tick(76);  // the builds take 1.5 s
    ClearZone(level);
    // Zone 1's first wave draws no enemies from either spawner with the test clock's seed, so its
    // second wave begins at once.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Wave1", "Wave2", "Started", "Cleared", "Cleared",
                                                         "ZoneCompleted", "Wave1", "Started", "Wave2", "Wave3",
                                                         "Waiting"}));
    // Two counts of the same level: the saved index starts at 0, so the third level is 2, while
    // Statistics gives 3.
    EXPECT_EQ(SavedValue("CurrentLevelNumber"), 2);
    EXPECT_EQ(Statistics::Level(), 3);
}

TEST_F(AuthoredDataTest, TheFlowLimitsAreCheckedAtLoad) {
    // The process id keeps parallel runs apart, and clearing the folder first removes leftovers
    // from an earlier process with the same id.
    const fs::path base = fs::temp_directory_path() / ("flow_data_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "data" / "levels");
    // canonical needs an existing path, so the folders are created first.
    const fs::path data = fs::canonical(base / "data");
    // The temporary stream closes at the end of its statement, so the text is on disk before the
    // path is returned.
    auto write = [&](const std::string& relative, const std::string& text) {
        std::ofstream(data / relative) << text;
        return data / relative;
    };
    // Three faults in one level: no zones linked although a Zone child exists, no character, and
    // an allowance of 2 for a single site.
    write("levels/empty.json", R"({"name": "Empty", "components": [{"type": "Level"}],
      "children": [{"name": "Zone", "components": [{"type": "Zone", "Constructions": ["Empty/Zone/Site"],
        "AvailableConstructionsCount": 2}], "children": [{"name": "Site", "components": [{"type": "Construction"}]}]}]})");
    // Two more faults: a list of one level, and debug index 3 where only 0 would fit.
    const fs::path scene = write("scene.json", R"({"objects": [{"name": "Manager", "components": [
      {"type": "LevelManager", "debugLevel": 3, "levels": ["levels/empty.json"]}]}]})");
    Platform::DataLoader loader(registry);
    const std::string lines = Lines(loader.Check(scene));
    // The faults are already copied into a string, so the files can go before the checks, whatever
    // their result.
    fs::remove_all(base);
    const std::vector<std::string> expected = {
        "/objects/0/components/0/levels: at least two levels are needed",
        "/objects/0/components/0/debugLevel: an index of levels is needed (0 to 1 - 1), got 3",
        "/components/0/zones: at least one zone is needed",
        "/components/0/character: the soldier is required",
        "/children/0/components/0/AvailableConstructionsCount: an allowance from 1 to the number of sites (1) is "
        "needed, got 2",
    };
    // Searches for each text rather than comparing the whole, so order and additional text on a
    // line do not matter.
    for (const std::string& e : expected) EXPECT_NE(lines.find(e), std::string::npos) << e << "\nin:\n" << lines;
}

}  // namespace
