// The stated limits of the game's components (data/FORMAT.md, "Limits"), each at its boundary:
// the value at the limit brings no fault at its field, one step past it does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/frontend/FrontEndTypes.h"
#include "platform/DataLoader.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// One limit to probe: how to build a template on either side of it, and where the loader must
// report the fault.
struct GameLimit {
    const char* what;
    // The template's object with the value at the limit (past = false) or one step past it.
    std::function<std::string(bool past)> object;
    // The path of the offending field within the JSON, matched exactly against the fault's own
    // path.
    std::string faultPath;
};

// The two values are raw JSON text, so a number and an array such as [1000, 1, 1] both go in
// unquoted. Zone, TotalWavesCount, 100, 101 with beyond true gives {"name": "X", "components":
// [{"type": "Zone", "TotalWavesCount": 101}]}.
std::string One(const std::string& type, const std::string& field, const std::string& at, const std::string& past, bool beyond) {
    return R"({"name": "X", "components": [{"type": ")" + type + R"(", ")" + field + R"(": )" + (beyond ? past : at) + "}]}";
}

// A zone with `count` spawners of its own, each named in its list.
std::string ZoneWithSpawners(int count) {
    // The list and the children must stay in step, as the list refers to the children by path from
    // the root X. For a count of 2 the list is "X/S0", "X/S1" and the children are S0 and S1.
    std::string list, children;
    for (int i = 0; i < count; ++i) {
        list += std::string(i ? ", " : "") + "\"X/S" + std::to_string(i) + "\"";
        children += std::string(i ? ", " : "") + R"({"name": "S)" + std::to_string(i) + R"(", "components": [{"type": "EnemySpawner"}]})";
    }
    return R"({"name": "X", "components": [{"type": "Zone", "EnemySpawners": [)" + list + R"(]}], "children": [)" + children + "]}";
}

TEST(GameLimitsTest, EachHoldsAtItsBoundaryAndIsNamedPastIt) {
    const auto services = Platform::Services::InstallForTests();
    // The index 0 in each path is the object's sole component. Limits on vectors are probed on one
    // axis and expected at the field itself, not at the element; the centre uses -1000 and -1001,
    // so the bound is tested on the negative side.
    const std::vector<GameLimit> cases = {
        {"waves of a zone", [](bool p) { return One("Zone", "TotalWavesCount", "100", "101", p); }, "/components/0/TotalWavesCount"},
        {"enemies of a zone", [](bool p) { return One("Zone", "TotalEnemiesCount", "1000", "1001", p); }, "/components/0/TotalEnemiesCount"},
        {"spawners at once", [](bool p) { return One("Zone", "ParallelWorkingEnemiesSpawnersCount", "64", "65", p); },
         "/components/0/ParallelWorkingEnemiesSpawnersCount"},
        {"spawners of a zone", [](bool p) { return ZoneWithSpawners(p ? 65 : 64); }, "/components/0/EnemySpawners"},
        {"a spawner's pause", [](bool p) { return One("EnemySpawner", "spawnDuration", "3600", "3601", p); }, "/components/0/spawnDuration"},
        {"a spawner's range", [](bool p) { return One("EnemySpawner", "spawnRange", "1000", "1000.5", p); }, "/components/0/spawnRange"},
        {"a box's size", [](bool p) { return One("BoxCollider", "size", "[1000, 1, 1]", "[1001, 1, 1]", p); }, "/components/0/size"},
        {"a sphere's radius", [](bool p) { return One("SphereCollider", "radius", "1000", "1001", p); }, "/components/0/radius"},
        {"a collider's centre", [](bool p) { return One("SphereCollider", "center", "[0, -1000, 0]", "[0, -1001, 0]", p); }, "/components/0/center"},
        {"a renderer's size", [](bool p) { return One("MeshRenderer", "size", "[1, 1000, 1]", "[1, 1001, 1]", p); }, "/components/0/size"},
        {"the soldier's rate of fire", [](bool p) { return One("Character", "fireRate", "100", "101", p); }, "/components/0/fireRate"},
        {"an effect's duration", [](bool p) { return One("ParticleEffect", "duration", "3600", "3601", p); }, "/components/0/duration"},
    };
    const fs::path folder = fs::temp_directory_path() / ("game_limits_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path file = folder / "x.json";
    for (const GameLimit& c : cases) {
        for (const bool past : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (past ? ", one step past the limit" : ", at the limit"));
            // The stream is a temporary, closed and flushed here, before the loader opens the same
            // file.
            std::ofstream(file, std::ios::trunc) << c.object(past);
            // Starts empty for each load, so a fault from the step past one limit cannot count
            // against the next case.
            std::vector<Platform::DataFault> faults;
            Platform::DataLoader loader(App::SceneTypes());
            loader.LoadTemplate(file, folder, faults);
            std::string lines;
            bool atField = false;
            for (const auto& f : faults) {
                lines += f.Line() + "\n";
                // Faults at other paths are tolerated, since these bare templates are judged on
                // the probed field alone.
                atField = atField || f.jsonPath == c.faultPath;
            }
            // One comparison covers both halves: at the limit a fault here fails the test, and
            // past it the lack of one does. The collected lines show what the loader did report.
            EXPECT_EQ(atField, past) << lines;
        }
    }
    // Reached even when a case has failed, because EXPECT_EQ records the failure and carries on.
    fs::remove_all(folder);
}

}  // namespace
