// What the soak runs rely on: the automatic player playing a range over and over in one process
// without its memory growing, and a whole run's log never showing the keys and ids the
// configuration components hold.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/common/ResidentMemory.h"
#include "app/frontend/AutoPlayer.h"
#include "app/frontend/FrontEndServices.h"
#include "app/frontend/FrontEndTypes.h"
#include "platform/TypeRegistry.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr long MAX_FRAMES = 4L * 60L * 60L * 60L;  // four hours of game time

struct Played {
    std::vector<App::LevelResult> results;
    std::vector<std::string> log;
    std::size_t longestTape = 0;
    bool started = false;
};

Played Play(const App::AutoPlayOptions& options) {
    auto log = std::make_shared<Platform::MemoryLog>();
    const auto keyboard = App::InstallServices(App::RunMode::Headless, log, options.seed);
    App::AutoPlayer player(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
    Played out;
    out.started = player.Start();
    for (long frame = 0; out.started && frame < MAX_FRAMES && !player.Done(); ++frame) {
        player.Frame(FRAME);
        out.longestTape = std::max(out.longestTape, player.Tape().size());
    }
    EXPECT_TRUE(player.Done());
    out.results = player.Results();
    out.log = log->Lines();
    return out;
}

App::AutoPlayOptions Loops(int first, int last, int loops) {
    App::AutoPlayOptions o;
    o.firstLevel = first;
    o.lastLevel = last;
    o.loops = loops;
    return o;
}

std::vector<int> Indices(const Played& run) {
    std::vector<int> out;
    for (const App::LevelResult& r : run.results) out.push_back(r.index);
    return out;
}

long Count(const std::vector<std::string>& log, const std::string& start) {
    return std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; });
}

std::filesystem::path TempFolder(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A copy of the game's data whose level list keeps only its first `count` entries, so that a test
// reaches the list's end in a few levels.
std::filesystem::path ShortListData(std::size_t count) {
    const std::filesystem::path data = TempFolder("soak-short-list");
    std::filesystem::copy(DATA_DIR, data, std::filesystem::copy_options::recursive);
    nlohmann::json scene;
    {
        std::ifstream in(data / "scene.json");
        in >> scene;
    }
    std::function<void(nlohmann::json&)> cut = [&](nlohmann::json& node) {
        if (node.is_object()) {
            if (node.contains("type") && node["type"] == "LevelManager" && node["levels"].size() > count)
                node["levels"].erase(node["levels"].begin() + static_cast<std::ptrdiff_t>(count), node["levels"].end());
            for (auto& [name, value] : node.items()) cut(value);
        } else if (node.is_array()) {
            for (auto& value : node) cut(value);
        }
    };
    cut(scene);
    std::ofstream(data / "scene.json") << scene.dump(2);
    return data;
}

// After its last entry the list goes back to entry 1: 1 to the last over and over is one game,
// never started afresh, every level a new line of the results.
TEST(SoakRunTest, ARangeThatTheListWrapsIntoIsPlayedOverInOneGame) {
    App::AutoPlayOptions options = Loops(1, 2, 3);
    const std::filesystem::path data = ShortListData(3);
    options.dataFolder = data.string();
    const Played run = Play(options);
    std::filesystem::remove_all(data);
    ASSERT_TRUE(run.started);
    EXPECT_EQ(Indices(run), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    for (const App::LevelResult& r : run.results) {
        SCOPED_TRACE(App::ResultLine(r));
        EXPECT_TRUE(r.completed);
        EXPECT_EQ(r.attempts, 1);
    }
    EXPECT_EQ(Count(run.log, "autoplay: game started at list entry"), 1);
}

// The tutorial comes only once in the list's own order: each pass starts the game afresh there.
TEST(SoakRunTest, ARangeFromTheTutorialStartsTheGameAfreshOnEveryPass) {
    const Played run = Play(Loops(0, 1, 2));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(Indices(run), (std::vector<int>{0, 1, 0, 1}));
    EXPECT_EQ(Count(run.log, "autoplay: game started at list entry 0"), 2);
}

// One entry over and over: each time a new result, even though the index never changes.
TEST(SoakRunTest, OneEntryPlayedOverGivesOneResultEachTime) {
    const Played run = Play(Loops(2, 2, 3));
    ASSERT_TRUE(run.started);
    EXPECT_EQ(Indices(run), (std::vector<int>{2, 2, 2}));
    for (const App::LevelResult& r : run.results) EXPECT_EQ(r.attempts, 1) << App::ResultLine(r);
}

// A long run's tape is what grew without end: unless kept for a recording, only its tail stays.
TEST(SoakRunTest, TheTapeStaysShortUnlessItIsKept) {
    App::AutoPlayOptions kept = Loops(1, 1, 1);
    App::AutoPlayOptions dropped = kept;
    dropped.keepTape = false;
    const Played a = Play(kept);
    const Played b = Play(dropped);
    EXPECT_GT(a.longestTape, 10u);
    EXPECT_LE(b.longestTape, 2u);
    // The taps are still told apart and logged the same.
    EXPECT_EQ(a.log, b.log);
}

TEST(SoakRunTest, ResidentMemoryAndTheHeapInUseAreRead) {
    EXPECT_GT(App::ResidentKilobytes(), 0);
    EXPECT_GT(App::HeapInUseKilobytes(), 0);
}

// ---- The configuration components' keys never reach the log ------------------------------------

bool IsConfiguration(const std::string& type) { return type.rfind("My", 0) == 0; }

// Every string a configuration component holds in the scene, and in `filled` a marker in every
// string field the component registers, so that a field the scene leaves out is watched as well.
void FillKeys(nlohmann::json& node, std::vector<std::string>& values) {
    if (node.is_object()) {
        if (node.contains("type") && node["type"].is_string() && IsConfiguration(node["type"].get<std::string>())) {
            const std::string type = node["type"].get<std::string>();
            if (const Platform::TypeInfo* info = App::SceneTypes().FindComponent(type))
                for (const Platform::FieldInfo& field : info->fields)
                    if (field.type && field.type->kind == Platform::ValueKind::String && !node.contains(field.name))
                        node[field.name] = "K3Y-" + type + "-" + field.name + "-0x5eed";
            for (auto& [name, value] : node.items())
                if (name != "type" && value.is_string() && value.get<std::string>().size() >= 4)
                    values.push_back(value.get<std::string>());
        }
        for (auto& [name, value] : node.items()) FillKeys(value, values);
    } else if (node.is_array()) {
        for (auto& value : node) FillKeys(value, values);
    }
}

TEST(SoakLogSafetyTest, NoKeyOrIdOfAConfigurationComponentAppearsInTheLogOfAWholeRun) {
    const std::filesystem::path data = TempFolder("soak-keys");
    std::filesystem::copy(DATA_DIR, data, std::filesystem::copy_options::recursive);
    nlohmann::json scene;
    {
        std::ifstream in(data / "scene.json");
        in >> scene;
    }
    std::vector<std::string> values;
    FillKeys(scene, values);
    {
        std::ofstream out(data / "scene.json");
        out << scene.dump(2);
    }
    // The shipped key and a marker for each registered string field at least.
    ASSERT_GE(values.size(), 5u);
    EXPECT_NE(std::find(values.begin(), values.end(), "PUBLISHERKEY00000000000000000000"), values.end());

    App::AutoPlayOptions options = Loops(0, 2, 1);
    options.dataFolder = data.string();
    const Played run = Play(options);
    ASSERT_TRUE(run.started);
    ASSERT_EQ(run.results.size(), 3u);
    ASSERT_GT(run.log.size(), 10u);
    for (const std::string& line : run.log)
        for (const std::string& value : values) EXPECT_EQ(line.find(value), std::string::npos) << line;
    std::filesystem::remove_all(data);
}

}  // namespace
