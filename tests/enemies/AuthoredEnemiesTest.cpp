/*
 * Checks enemy and spawner data through the real loader in two ways. One test instantiates a whole
 * level and lets its enemies run until the soldier is hurt; the other writes bad components to a
 * temporary folder and looks for the faults reported. The fixture fills the type registry before a
 * test body makes its loader over it, and takes the scene and its stepping from the shared base.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EnemiesFixture.h"
#include "flow/GameTypes.h"
#include "flow/Level.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"
#include "turrets/Construction.h"

using namespace EnemiesTest;
namespace fs = std::filesystem;

namespace {

class AuthoredEnemiesTest : public ::testing::Test, public EnemiesTestBase {
protected:
    AuthoredEnemiesTest() {
        Platform::RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
    }
    // Puts one fault on each line, both for failure messages and for the text search in the limits
    // test.
    static std::string Lines(const std::vector<Platform::DataFault>& faults) {
        std::string out;
        for (const auto& f : faults) out += f.Line() + "\n";
        return out;
    }
    Platform::TypeRegistry registry;
};

// The authored enemy and spawner in a real level: the fight opens, the portal releases enemies
// that find their way over the level's mesh to the soldier and hit him.
TEST_F(AuthoredEnemiesTest, TheOneZoneLevelsEnemiesRunAtTheSoldierAndHitHim) {
    Platform::DataLoader loader(registry);
    std::vector<Platform::DataFault> faults;
    const Platform::TemplateRef level = loader.LoadTemplate(fs::path(DATA_DIR) / "levels" / "one_zone.json", faults);
    ASSERT_TRUE(level && faults.empty()) << Lines(faults);
    SceneObject* root = scene.Instantiate(*level);
    scene.Tick(FRAME);
    // The waves start straight from the handler with the soldier holding fire and no turret
    // built, so the enemies live to reach him.
    Character* soldier = root->GetComponent<Level>()->Character();
    soldier->Locked = true;
    EnemiesHandler* handler = root->GetComponent<Level>()->EnemiesHandler();
    handler->StartSpawn();
    ASSERT_TRUE(RunUntil([&] { return !handler->Enemies().empty(); }, 10.0f));
    // Out of the portal, in the square around it, at its height, growing to full size.
    const Enemy* first = handler->Enemies().front().Get();
    // Compared right after the first enemy appears, before it has time to run out of the 3 m
    // square.
    const Vec3 spawner = root->Find("Zone 1/Spawner")->Position();
    EXPECT_LE(std::abs(first->Position().x - spawner.x), 1.5f);
    EXPECT_LE(std::abs(first->Position().z - spawner.z), 1.5f);
    EXPECT_TRUE(RunUntil([&] { return soldier->Health() < Character::MAX_HEALTH; }, 15.0f));
    // The enemy list may have changed during the wait, and front() on an empty one would be
    // undefined.
    ASSERT_FALSE(handler->Enemies().empty());
    EXPECT_LT(Platform::Math::GroundDistance(handler->Enemies().front()->Position(), soldier->Object().Position()),
              2.0f);
}

TEST_F(AuthoredEnemiesTest, EnemyAndSpawnerLimitsAreCheckedAtLoad) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path base = fs::temp_directory_path() / ("enemies_data_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "data");
    // Resolving the path needs an existing folder, so it comes after the folders are created.
    const fs::path data = fs::canonical(base / "data");
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before the loader opens it.
    std::ofstream(data / "enemy.json") << R"({"name": "Enemy", "components": [
      {"type": "Enemy", "health": 0, "damage": -1, "timeBetweenAttack": 0, "characterTag": ""}]})";
    std::ofstream(data / "spawner.json") << R"({"name": "Spawner", "components": [
      {"type": "EnemySpawner", "spawnRange": -1, "spawnDuration": 0, "durationBetweenSpawn": -0.5}]})";
    Platform::DataLoader loader(registry);
    // The faults are turned into text before the folder is removed.
    const std::string lines = Lines(loader.Check(data / "enemy.json")) + Lines(loader.Check(data / "spawner.json"));
    fs::remove_all(base);
    // The agent and enemyTemplate faults come from fields left out above, the others from values
    // out of range. Damage and spawn range may be zero and so are tried with -1, while health
    // fails at 0 already.
    const std::vector<std::string> expected = {
        "/components/0/agent: the navigation agent that moves the enemy is required",
        "/components/0/health: a positive number of hit points",
        "/components/0/damage: zero or more hit points per attack",
        "/components/0/timeBetweenAttack: a positive pause in seconds",
        "/components/0/characterTag: the tag of the soldier's object",
        "/components/0/enemyTemplate: the enemy template the spawner releases",
        "/components/0/spawnRange: zero or more metres",
        "/components/0/spawnDuration: a positive pause in seconds",
        "/components/0/durationBetweenSpawn: a positive pause in seconds",
    };
    // Each text is searched for in the joined output, so the order of the faults does not matter
    // and extra ones do not fail the test.
    for (const std::string& e : expected) EXPECT_NE(lines.find(e), std::string::npos) << e << "\nin:\n" << lines;
}

}  // namespace
