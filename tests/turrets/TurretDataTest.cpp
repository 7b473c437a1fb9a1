/*
 * Tests the authored turret data rather than sites built in code. The site and enemy templates are
 * loaded from the data directory, instantiated in a live scene and run frame by frame. One test
 * compares neighbouring levels of each type, the other builds each type and lets it shoot an
 * enemy.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "enemies/Enemy.h"
#include "flow/GameTypes.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"

using namespace Platform;
using namespace Gameplay;
namespace fs = std::filesystem;

namespace {

class TurretDataTest : public ::testing::Test {
protected:
    // The comma expression fills the registry before the loader receives it. This relies on
    // registry being declared ahead of loader, since members are initialised in declaration order.
    TurretDataTest() : services(Services::InstallForTests()), loader((RegisterTypes(), registry)) {}
    void RegisterTypes() {
        RegisterPlatformTypes(registry);
        RegisterGameTypes(registry);
    }
    // Loads the template afresh on each call and places it under a new zone object. A failed load
    // returns null after recording the faults, so callers must assert on the result.
    Construction* PlaceSite() {
        std::vector<DataFault> faults;
        site = loader.LoadTemplate(fs::path(DATA_DIR) / "props/turret_site.json", faults);
        EXPECT_TRUE(faults.empty()) << (faults.empty() ? "" : faults.front().Line());
        if (!site) return nullptr;
        SceneObject* zone = scene.CreateObject("Zone");
        return scene.Instantiate(*site, zone)->GetComponent<Construction>();
    }
    SceneObject* PlaceEnemy(const Vec3& position) {
        std::vector<DataFault> faults;
        enemy = loader.LoadTemplate(fs::path(DATA_DIR) / "enemies/enemy.json", faults);
        SceneObject* e = scene.Instantiate(*enemy, scene.CreateObject("Spawner"));
        e->SetPosition(position);
        return e;
    }
    void TickSeconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not
        // lose one: 1.6 s gives 80 frames of 0.02 s.
        for (int i = 0; i < static_cast<int>(seconds * 50.0f + 0.5f); ++i) scene.Tick(0.02f);
    }

    Services::TestSet services;
    TypeRegistry registry;
    DataLoader loader;
    Scene scene;
    TemplateRef site, enemy;
};

// Each authored level must be worth its coins: it reaches at least as far, turns and fires at
// least as fast as the one before, and costs more.
TEST_F(TurretDataTest, EveryUpgradeOfBothTypesIsAStepUp) {
    Construction* construction = PlaceSite();
    ASSERT_NE(construction, nullptr);
    ASSERT_EQ(construction->ConstructionLevelOptions().size(), 2u);
    for (const ConstructionTypeOptions& entry : construction->ConstructionLevelOptions()) {
        SCOPED_TRACE(static_cast<int>(entry.Type));
        // At least three levels means at least two comparisons below, so the loop cannot pass by
        // having nothing to compare.
        ASSERT_GE(entry.LevelOptions.size(), 3u);
        for (std::size_t i = 1; i < entry.LevelOptions.size(); ++i) {
            const ConstructionLevelOption& before = *entry.LevelOptions[i - 1];
            const ConstructionLevelOption& after = *entry.LevelOptions[i];
            EXPECT_GT(after.Price, before.Price);
            // Only range may stay equal between levels; price, fire rate and turn speed must
            // strictly rise.
            EXPECT_GE(after.Range, before.Range);
            EXPECT_GT(after.FireRate, before.FireRate);
            EXPECT_GT(after.TurnSpeed, before.TurnSpeed);
            EXPECT_NE(after.Container.Get(), before.Container.Get());
        }
    }
}

// Built from the real template, each type kills an enemy standing in its reach.
TEST_F(TurretDataTest, BothTypesKillAnEnemyInReach) {
    for (const ConstructionType type : {ConstructionType::First, ConstructionType::Second}) {
        SCOPED_TRACE(static_cast<int>(type));
        Construction* construction = PlaceSite();
        ASSERT_NE(construction, nullptr);
        // The first site stays in the scene during the second pass, so the two are placed 40 units
        // apart.
        construction->Object().SetPosition(Vec3(40.0f * static_cast<int>(type), 0.0f, 0.0f));
        scene.Tick(0.02f);
        construction->Activate(type);
        TickSeconds(1.6f);
        ASSERT_TRUE(construction->Activated());
        const float reach = construction->CurrentLevelOption()->Range - 1.0f;
        // Since 0.6 and 0.8 form a unit vector, the enemy stands exactly reach away, one unit
        // inside the range. A range of 10 gives a reach of 9 and an offset of (5.4, 0, 7.2).
        SceneObject* target = PlaceEnemy(construction->Object().Position() + Vec3(reach * 0.6f, 0.0f, reach * 0.8f));
        // The handle reads empty once the enemy is destroyed, so the final check accepts a victim
        // already removed and asks Killed only of one still there.
        const Ref<Enemy> victim(target->GetComponent<Enemy>());
        ASSERT_TRUE(victim);
        // The grunt takes eight bullets or four shells: a few seconds of a first-level turret.
        TickSeconds(6.0f);
        EXPECT_TRUE(!victim || victim->Killed());
    }
}

}  // namespace
