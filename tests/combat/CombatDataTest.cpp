/*
 * Loads JSON templates through a registry and loader, puts the results into a scene and checks
 * what they do there. The fixture registers the platform's and the game's types before a test
 * loads anything, and its loading helper fails the test on a reported fault. The last test calls
 * the loader directly, because there the faults are the expected result.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CombatObjects.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "flow/GameTypes.h"
#include "platform/DataLoader.h"
#include "platform/Joystick.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/PlatformTypes.h"
#include "platform/Services.h"

using namespace CombatTest;
using Gameplay::Barrel;
using Gameplay::Character;
namespace fs = std::filesystem;

namespace {

std::string Lines(const std::vector<DataFault>& faults) {
    std::string out;
    for (const DataFault& f : faults) out += f.Line() + "\n";
    return out;
}

class CombatDataTest : public ::testing::Test {
protected:
    CombatDataTest() {
        Services::InstallForTests();
        RegisterPlatformTypes(registry);
        Gameplay::RegisterGameTypes(registry);
    }
    TemplateRef Load(const fs::path& file) {
        std::vector<DataFault> faults;
        TemplateRef loaded = loader.LoadTemplate(file, faults);
        // A fatal assertion needs a void function, so this only records the failure; callers check
        // the returned template before using it.
        EXPECT_TRUE(faults.empty()) << Lines(faults);
        return loaded;
    }

    // Members are built in declaration order, so the registry must stay above the loader that is
    // constructed from it.
    TypeRegistry registry;
    DataLoader loader{registry};
    Scene scene;
};

// The authored soldier, standing before an enemy, fires the authored bullet from his muzzle.
TEST_F(CombatDataTest, TheAuthoredSoldierFiresTheAuthoredBulletWithAFlash) {
    const TemplateRef soldierTemplate = Load(fs::path(DATA_DIR) / "soldier" / "soldier.json");
    ASSERT_TRUE(soldierTemplate);
    SceneObject* level = scene.CreateObject("Level");
    SceneObject* body = scene.Instantiate(*soldierTemplate, level);
    auto* soldier = body->GetComponent<Character>();
    ASSERT_NE(soldier, nullptr);
    soldier->Setup(scene.CreateObject("Joystick")->AddComponent<Joystick>());
    soldier->AllowAttack = true;
    MakeEnemy(scene, {0, 0, 5});
    // The first frame finds the target and a shot can follow from the second, so five frames leave
    // room for one.
    for (int i = 0; i < 5; ++i) scene.Tick(FRAME);
    std::vector<Gameplay::Bullet*> bullets;
    // A shot is parented to the soldier's parent, not to him, so it turns up among the level's
    // children.
    for (SceneObject* child : level->Children())
        if (auto* bullet = child->GetComponent<Gameplay::Bullet>()) bullets.push_back(bullet);
    ASSERT_EQ(bullets.size(), 1u);
    auto* flash = body->Find("Gun/Muzzle/Flash")->GetComponent<ParticleEffect>();
    ASSERT_NE(flash, nullptr);
    EXPECT_TRUE(flash->IsPlaying());
    EXPECT_TRUE(body->GetComponent<Animator>()->GetBool("Attack"));
}

TEST_F(CombatDataTest, TheAuthoredBarrelOutlinesItsDrumAndKeepsItsExplosionForTheBlast) {
    const TemplateRef barrelTemplate = Load(fs::path(DATA_DIR) / "props" / "barrel.json");
    ASSERT_TRUE(barrelTemplate);
    SceneObject* zone = scene.CreateObject("Zone");
    SceneObject* object = scene.Instantiate(*barrelTemplate, zone);
    auto* barrel = object->GetComponent<Barrel>();
    ASSERT_NE(barrel, nullptr);
    // Fetched before the blast, which moves it out from under the barrel to the zone.
    SceneObject* blast = object->Find("Explosion");
    ASSERT_NE(blast, nullptr);
    scene.Tick(FRAME);
    EXPECT_FALSE(blast->GetComponent<ParticleEffect>()->IsPlaying());
    barrel->Highlighting();
    scene.Tick(FRAME);
    EXPECT_GT(object->Find("Drum")->GetComponent<MeshRenderer>()->GetMaterial().GetFloat(Barrel::OUTLINE), 0.0f);
    barrel->Activate();
    barrel->Destroy();
    EXPECT_EQ(blast->Parent(), zone);
    EXPECT_TRUE(blast->GetComponent<ParticleEffect>()->IsPlaying());
}

TEST_F(CombatDataTest, RatesDelaysAndHealthMustBePositive) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const fs::path base = fs::temp_directory_path() / ("combat_data_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base);
    const fs::path file = base / "bad.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // loader reads it.
    std::ofstream(file) << R"({"name": "Bad", "components": [
        {"type": "Character", "fireRate": 0, "regenerationDelay": -1},
        {"type": "Barrel", "health": 0}]})";
    std::vector<DataFault> faults;
    loader.LoadTemplate(file, faults);
    // Removed before the expectations, so a failing one leaves no files behind.
    fs::remove_all(base);
    const std::string lines = Lines(faults);
    // The number is the component's place in the array: the barrel comes second, hence 1.
    for (const char* expected : {"/components/0/fireRate:", "/components/0/regenerationDelay:", "/components/1/health:"})
        EXPECT_NE(lines.find(expected), std::string::npos) << expected << "\nin:\n" << lines;
}

}  // namespace
