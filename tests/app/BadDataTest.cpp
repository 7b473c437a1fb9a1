// Broken data folders, each a copy of the shipped data/ with one fault written in: check-data,
// the headless game and the windowed game must each refuse it with the file, the JSON path and
// what was expected, start nothing, write nothing and exit with 1.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CaseName.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

struct BrokenData {
    const char* what;
    const char* file;     // under data/
    const char* pointer;  // the value that is replaced; null: the whole text is
    const char* value;    // JSON text of the new value, or the file's new text
    const char* faultFile;
    const char* faultPath;
    const char* expected;  // part of the message
    // Anything else the case needs in the folder beside data/ (links and files outside).
    std::function<void(const fs::path& base)> prepare = nullptr;
};

void PrintTo(const BrokenData& c, std::ostream* os) { *os << c.what; }

struct ToolRun {
    int exitCode = -1;
    std::string output;
};

// Runs a command line in `folder`, standard output and error together.
ToolRun RunIn(const fs::path& folder, const std::string& command) {
    const std::string line = "cd '" + folder.string() + "' && " + command + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(line.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

const std::string SCENE = "data/scene.json";
const std::string LEVEL = "data/levels/level_01.json";
const std::string SOLDIER = "data/soldier/soldier.json";
// JSON pointers into the shipped files; a segment "@Name" stands for the index of the array entry
// whose "name" or "type" is Name, so that the cases survive entries added to the files.
constexpr const char* SPEED = "/components/@Character/speed";
constexpr const char* ZONES = "/components/@Level/zones";
constexpr const char* LEVELS = "/objects/@Level Manager/components/@LevelManager/levels";
constexpr const char* ALLOWANCE = "/children/@Zone 1/components/@Zone/AvailableConstructionsCount";

const std::vector<BrokenData> CASES = {
    // The limits the game's types state.
    {"a level without zones", "levels/level_01.json", ZONES, "[]", "levels/level_01.json", ZONES,
     "at least one zone is needed"},
    {"an allowance of no turret", "levels/level_01.json", ALLOWANCE, "0", "levels/level_01.json", ALLOWANCE,
     "an allowance from 1 to the number of sites (2) is needed, got 0"},
    {"an allowance above the sites", "levels/level_01.json", ALLOWANCE, "3", "levels/level_01.json", ALLOWANCE,
     "an allowance from 1 to the number of sites (2) is needed, got 3"},
    {"a level list of one", "scene.json", LEVELS, R"(["levels/one_zone.json"])", "scene.json", LEVELS,
     "at least two levels are needed"},
    {"an empty level list", "scene.json", LEVELS, "[]", "scene.json", LEVELS, "at least two levels are needed"},
    {"a development level past the list", "scene.json", "/objects/@Level Manager/components/@LevelManager/debugLevel", "99", "scene.json",
     "/objects/@Level Manager/components/@LevelManager/debugLevel", "an index of levels is needed (0 to "},
    {"a soldier who cannot walk", "soldier/soldier.json", SPEED, "0", "soldier/soldier.json", SPEED,
     "a walking speed above zero metres per second is expected"},
    {"a camera wider than half a turn", "scene.json", "/objects/@Camera Rig/components/@Camera/fieldOfView", "200", "scene.json",
     "/objects/@Camera Rig/components/@Camera/fieldOfView", "degrees between 0 and 180 are expected"},
    {"a navigation mesh of no cells", "levels/level_01.json", "/components/@NavigationSurface/settings", R"({"cellSize": 0})",
     "levels/level_01.json", "/components/@NavigationSurface/settings/cellSize", "a size above zero metres is expected"},
    // Well-formed, but a level that could never end or never load.
    {"a zone with no waves", "levels/level_01.json", "/children/@Zone 1/components/@Zone/TotalWavesCount", "0",
     "levels/level_01.json", "/children/@Zone 1/components/@Zone/TotalWavesCount", "from 1 to 100 waves are needed, got 0"},
    {"a zone releasing a billion enemies", "levels/level_01.json", "/children/@Zone 1/components/@Zone/TotalEnemiesCount",
     "1000000000", "levels/level_01.json", "/children/@Zone 1/components/@Zone/TotalEnemiesCount",
     "from 1 to 1000 enemies are needed, got 1000000000"},
    {"a zone with no spawner", "levels/level_01.json", "/children/@Zone 1/components/@Zone/EnemySpawners", "[]",
     "levels/level_01.json", "/children/@Zone 1/components/@Zone/EnemySpawners", "from 1 to 64 spawners are needed, got 0"},
    {"a ground 100 km wide", "levels/level_01.json", "/children/@Ground/components/@BoxCollider/size", "[100000, 1, 77]",
     "levels/level_01.json", "/children/@Ground/components/@BoxCollider/size", "each axis from 0 to 1000 metres is expected"},
    {"a soldier placed beyond any reach", "levels/level_01.json", "/children/@Soldier/position", "[0, 0, 1e7]",
     "levels/level_01.json", "/children/@Soldier/position", "from -1000 to 1000 metres"},
    // Values of the wrong kind.
    {"a word for a speed", "soldier/soldier.json", SPEED, R"("fast")", "soldier/soldier.json", SPEED,
     "expected a number, got a string"},
    // Layers no one named, in an object and in a layer rule.
    {"a layer no one named", "soldier/soldier.json", "/layer", "7", "soldier/soldier.json", "/layer",
     "unknown layer 7; the layers are Default (0), Ground (8), Character (9), Scenery (10), Enemy (11), Site (12)"},
    {"a misspelt layer", "soldier/soldier.json", "/layer", R"("Charakter")", "soldier/soldier.json", "/layer",
     "unknown layer value \"Charakter\"; did you mean \"Character\"?"},
    {"a layer rule naming a layer no one named", "physics.json", "/components/@PhysicsSettings/layers/2/pairsOnlyWith/0",
     R"("Soldier")", "physics.json", "/components/0/layers/2/pairsOnlyWith/0",
     "unknown layer value \"Soldier\"; expected one of Default, Ground, Character, Scenery, Enemy, Site"},
    {"an unknown component type", "soldier/soldier.json", "/components/@Character/type", R"("Charakter")",
     "soldier/soldier.json", "/components/@Character/type", "unknown component type \"Charakter\"; did you mean \"Character\"?"},
    // Huge numbers.
    {"a speed beyond any float", "soldier/soldier.json", SPEED, "1e39", "soldier/soldier.json", SPEED,
     "expected a number, got a number (1e+39)"},
    {"an allowance beyond any int", "levels/level_01.json", ALLOWANCE, "99999999999", "levels/level_01.json",
     ALLOWANCE, "expected an integer from -2147483648 to 2147483647"},
    // References that lead nowhere.
    {"a dangling reference", "levels/level_01.json", "/components/@Level/character", R"("Outpost/Soldjer")",
     "levels/level_01.json", "/components/@Level/character",
     "no object \"Soldjer\" under \"Outpost\" (reference \"Outpost/Soldjer\"); did you mean \"Soldier\"?"},
    {"a level file that is not there", "scene.json", LEVELS, R"(["levels/one_zone.json", "levels/three.json"])",
     "scene.json", "/objects/@Level Manager/components/@LevelManager/levels/1", "template file \"levels/three.json\" not found under data/"},
    // Paths out of data/.
    {"a level path up out of data/", "scene.json", LEVELS, R"(["levels/one_zone.json", "../../etc/passwd"])",
     "scene.json", "/objects/@Level Manager/components/@LevelManager/levels/1", "template path \"../../etc/passwd\" leads out of data/"},
    {"an absolute level path", "scene.json", LEVELS, R"(["levels/one_zone.json", "/etc/passwd"])", "scene.json",
     "/objects/@Level Manager/components/@LevelManager/levels/1", "\"/etc/passwd\" is an absolute path"},
    {"a level linked from outside data/", "scene.json", LEVELS, R"(["levels/one_zone.json", "levels/linked.json"])",
     "scene.json", "/objects/@Level Manager/components/@LevelManager/levels/1", "template path \"levels/linked.json\" leads out of data/",
     [](const fs::path& base) {
         fs::copy_file(base / "data/levels/two_zones.json", base / "outside.json");
         fs::create_symlink(base / "outside.json", base / "data/levels/linked.json");
     }},
    // Templates that place themselves.
    {"a template that places itself", "soldier/soldier.json", "/children/0", R"({"template": "soldier/soldier.json"})",
     "soldier/soldier.json", "/children/0/template", "template includes itself: soldier/soldier.json -> soldier/soldier.json"},
    // Files that are not JSON at all.
    {"a file cut short", "soldier/soldier.json", nullptr, R"({ "name": "Soldier", "tag": "Pla)", "soldier/soldier.json",
     "/", "not JSON: parse error"},
    {"an empty file", "props/spawner.json", nullptr, "", "props/spawner.json", "/", "not JSON: parse error"},
};

class BadDataTest : public ::testing::TestWithParam<BrokenData> {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info->name();
        for (char& c : name) if (c == '/') c = '_';
        base = fs::temp_directory_path() / ("bad_data_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(base);
        fs::create_directories(base / "home");
        fs::copy(DATA_DIR, base / "data", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(base); }

    // `pointer` with its "@Name" segments replaced by indices, as found in `file` of the shipped data.
    static std::string Resolve(const std::string& file, const std::string& pointer) {
        if (pointer.find('@') == std::string::npos) return pointer;
        const Json json = Json::parse(ReadText(fs::path(DATA_DIR) / file));
        const Json* at = &json;
        std::string out;
        std::istringstream segments(pointer.substr(1));
        for (std::string segment; std::getline(segments, segment, '/');) {
            if (segment.size() > 1 && segment[0] == '@' && at->is_array()) {
                const std::string name = segment.substr(1);
                for (std::size_t i = 0; i < at->size(); ++i) {
                    const Json& entry = (*at)[i];
                    if (entry.is_object() && (entry.value("name", "") == name || entry.value("type", "") == name)) {
                        segment = std::to_string(i);
                        break;
                    }
                }
            }
            out += "/" + segment;
            if (at->is_array() && std::all_of(segment.begin(), segment.end(), ::isdigit) &&
                std::stoul(segment) < at->size())
                at = &(*at)[std::stoul(segment)];
            else if (at->is_object() && at->contains(segment))
                at = &(*at)[segment];
        }
        return out;
    }

    void Break(const BrokenData& c) {
        const fs::path file = base / "data" / c.file;
        if (!c.pointer) {
            std::ofstream(file, std::ios::binary | std::ios::trunc) << c.value;
        } else {
            Json json = Json::parse(ReadText(file));
            json[Json::json_pointer(Resolve(c.file, c.pointer))] = Json::parse(c.value);
            std::ofstream(file, std::ios::binary | std::ios::trunc) << json.dump(2);
        }
        if (c.prepare) c.prepare(base);
    }

    fs::path base;
};

TEST_P(BadDataTest, IsRefusedByTheCheckerAndBothFrontEnds) {
    const BrokenData& c = GetParam();
    Break(c);
    const std::string fault = std::string("data/") + c.faultFile + ": " + Resolve(c.faultFile, c.faultPath) + ": ";
    // Each front end keeps its player's progress under XDG_DATA_HOME: a refusal must write none.
    const std::string env = "XDG_DATA_HOME='" + (base / "home").string() + "' SDL_VIDEODRIVER=offscreen ";
    struct Tool {
        std::string name, command, startedMark;
    };
    std::vector<Tool> tools = {
        {"check-data", std::string(BIN_DIR) + "/check-data", "no faults"},
        {"autoplay", env + BIN_DIR + "/autoplay --data data --seconds 1", "autoplay: "},
    };
    if (fs::exists(fs::path(BIN_DIR) / "game"))
        tools.push_back({"game", env + BIN_DIR + "/game --data data", "window open"});
    for (const Tool& tool : tools) {
        SCOPED_TRACE(tool.name);
        // A tool that wrongly starts would run for ever: cut it short, the exit code tells.
        const ToolRun run = RunIn(base, "timeout 20 env " + tool.command);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        bool named = false;
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);)
            named = named || (line.rfind(fault, 0) == 0 && line.find(c.expected) != std::string::npos);
        EXPECT_TRUE(named) << "expected a line " << fault << "..." << c.expected << "...\ngot:\n" << run.output;
        EXPECT_EQ(run.output.find(tool.startedMark), std::string::npos) << run.output;
    }
    EXPECT_TRUE(fs::is_empty(base / "home")) << "a refused start wrote into the player's data folder";
}

INSTANTIATE_TEST_SUITE_P(Broken, BadDataTest, ::testing::ValuesIn(CASES), NameByWhat());

// Well-formed files of a level that could never be finished: only the built level shows it, so
// check-data starts each level of the list and names the level's file.
const std::vector<BrokenData> UNPLAYABLE = {
    {"a soldier placed off the navigation mesh", "levels/level_01.json", "/children/@Soldier/position", "[0, 0, 900]",
     "levels/level_01.json", "/", "the soldier Levels/Outpost/Soldier stands"},
    {"a spawner off the navigation mesh", "levels/level_01.json", "/children/@Zone 1/children/@Spawner 1/position",
     "[0, 0, -300]", "levels/level_01.json", "/", "the spawner Levels/Outpost/Zone 1/Spawner 1 of zone 1"},
    {"a barrier list naming the level itself", "levels/level_01.json", "/children/@Zone 1/components/@Zone/BarriesOfZone",
     R"(["Outpost"])", "levels/level_01.json", "/", "names the level itself (Levels/Outpost) as a barrier"},
    {"a barrier list naming the soldier", "levels/level_01.json", "/children/@Zone 1/components/@Zone/BarriesOfZone",
     R"(["Outpost/Soldier"])", "levels/level_01.json", "/", "names the soldier (Levels/Outpost/Soldier) as a barrier"},
    {"a navigation mesh that cannot be built", "levels/level_01.json", "/children/@Ground/components/@BoxCollider/size",
     "[900, 1, 900]", "levels/level_01.json", "/", "no navigation mesh could be built"},
};

class UnplayableDataTest : public BadDataTest {};

TEST_P(UnplayableDataTest, IsFoundByTheCheckerInTheLevelsFile) {
    const BrokenData& c = GetParam();
    Break(c);
    const ToolRun run = RunIn(base, "timeout 60 " + std::string(BIN_DIR) + "/check-data");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    const std::string fault = std::string("data/") + c.faultFile + ": " + c.faultPath + ": ";
    bool named = false;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        named = named || (line.rfind(fault, 0) == 0 && line.find(c.expected) != std::string::npos);
    EXPECT_TRUE(named) << "expected a line " << fault << "..." << c.expected << "...\ngot:\n" << run.output;
    EXPECT_EQ(run.output.find("no faults"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Unplayable, UnplayableDataTest, ::testing::ValuesIn(UNPLAYABLE), NameByWhat());

// A data folder need not be called data/, and may lie inside another folder that is: its main
// scene marks it. The checker and the game both take it as it is.
TEST(DataFolderOption, AFolderOfAnyNameAndPathIsCheckedAndPlayed) {
    const fs::path base = fs::temp_directory_path() / ("data_any_name_" + std::to_string(::getpid()));
    fs::remove_all(base);
    const fs::path pack = base / "data" / "packs" / "my pack";
    fs::create_directories(pack.parent_path());
    fs::copy(DATA_DIR, pack, fs::copy_options::recursive);
    fs::create_directories(base / "home");
    const ToolRun check = RunIn(base, std::string(BIN_DIR) + "/check-data 'data/packs/my pack'");
    EXPECT_EQ(check.exitCode, 0) << check.output;
    EXPECT_NE(check.output.find("no faults"), std::string::npos) << check.output;
    const ToolRun level = RunIn(base, std::string(BIN_DIR) + "/check-data 'data/packs/my pack/levels/level_01.json'");
    EXPECT_EQ(level.exitCode, 0) << level.output;
    const std::string env = "XDG_DATA_HOME='" + (base / "home").string() + "' ";
    const ToolRun play = RunIn(base, env + BIN_DIR + "/autoplay --data 'data/packs/my pack' --seconds 1");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    fs::remove_all(base);
}

// The shipped folder named the same way plays, and the headless run writes nowhere: not in the
// working folder, not in the player's folder (its progress stays in memory).
TEST(DataFolderOption, TheShippedDataPlaysWhenNamedAndNothingIsWritten) {
    const fs::path base = fs::temp_directory_path() / ("data_option_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "work");
    fs::create_directories(base / "home");
    const std::string env = "HOME='" + (base / "home").string() + "' XDG_DATA_HOME='" + (base / "home").string() + "' ";
    const ToolRun run = RunIn(base / "work", env + BIN_DIR + "/autoplay --data '" + DATA_DIR + "' --seconds 1");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("autoplay: 60 frames"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(base / "work"));
    // No progress, no settings: only the cache of built navigation meshes, which any run may rebuild.
    const fs::path meshes = base / "home" / ".cache" / "soldier-zones" / "navmesh";
    for (const auto& entry : fs::recursive_directory_iterator(base / "home")) {
        if (entry.is_directory()) continue;
        EXPECT_EQ(entry.path().parent_path(), meshes) << entry.path();
        EXPECT_EQ(entry.path().extension(), ".navmesh") << entry.path();
    }
    fs::remove_all(base);
}

TEST(DataFolderOption, AFolderThatIsNotThereStartsNothing) {
    const ToolRun run = RunIn(fs::temp_directory_path(), std::string(BIN_DIR) + "/autoplay --data no-such-folder-here --seconds 1");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no-such-folder-here is not a data folder"), std::string::npos) << run.output;
}

}  // namespace
