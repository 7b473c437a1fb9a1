#include <gtest/gtest.h>

#include <climits>

#include "enemies/Enemy.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;
using namespace Gameplay;

namespace {

// Health is authored and so is the damage of what hits; the subtraction must not wrap a
// deadly hit into a full heal, nor the other way round.
TEST(EnemyTest, ExtremeHealthAndDamageDoNotWrapAround) {
    struct Case {
        const char* what;
        int health;
        int damage;
        bool killed;
    };
    const Case cases[] = {
        {"a plain hit that kills", 1, 1, true},
        {"a plain hit that wounds", 5, 1, false},
        {"a deadly hit on low authored health", -2, INT_MAX, true},
        {"a negative hit on full health", INT_MAX, -1, false},
    };
    Services::InstallForTests();
    for (const Case& c : cases) {
        Scene scene;
        Enemy* enemy = scene.CreateObject("Enemy")->AddComponent<Enemy>();
        enemy->SetHealth(c.health);
        enemy->SetDamage(c.damage, true);
        EXPECT_EQ(enemy->Killed(), c.killed) << c.what;
        EXPECT_EQ(enemy->Health() > 0, !c.killed) << c.what;
    }
}

}  // namespace
