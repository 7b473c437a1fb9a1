#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatObjects.h"
#include "combat/Character.h"
#include "platform/Animator.h"
#include "platform/Services.h"

using namespace CombatTest;
using Gameplay::Character;

namespace {

// The soldier alone, healing 30 hit points a step after a delay of 1 s and an interval of 0.5 s;
// every event he raises is written down with the game time it came at.
class CharacterHealthTest : public ::testing::Test {
protected:
    CharacterHealthTest() {
        Services::InstallForTests();
        SceneObject* body = scene.CreateObject("Soldier");
        animator = body->AddComponent<Animator>();
        soldier = body->AddComponent<Character>();
        soldier->SetAnimator(animator);
        soldier->SetRegenerationDelay(1.0f);
        soldier->SetRegenerationInterval(0.5f);
        soldier->SetRegenerationValue(30);
        soldier->OnDamaged.Add(Platform::Delegate<int>::FromFunction(
            [this](int health) { events.push_back("Damaged " + std::to_string(health)); }));
        soldier->OnHealthRegenerating.Add(Platform::Delegate<int>::FromFunction([this](int health) {
            events.push_back("Regenerating " + std::to_string(health));
            regenerationTimes.push_back(scene.GetTime().time);
        }));
        soldier->OnKilled.Add(Platform::Delegate<>::FromFunction([this] { events.push_back("Killed"); }));
        scene.Tick(FRAME);  // his first frame
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) scene.Tick(FRAME);
    }
    int Deaths() const { return animator->FiredCount(Animator::StringToHash("Death")); }
    // The hits his figure flashes and flinches at.
    int Flinches() const { return animator->FiredCount(Animator::StringToHash("ReactionHit")); }

    using Lines = std::vector<std::string>;
    Scene scene;
    Animator* animator = nullptr;
    Character* soldier = nullptr;
    Lines events;
    std::vector<double> regenerationTimes;
};

TEST_F(CharacterHealthTest, ALethalHitReportsTheRawHealthThenTheDeathAndEveryFurtherHitAgain) {
    soldier->SetDamage(80);
    ASSERT_EQ(soldier->Health(), 20);
    events.clear();
    soldier->SetDamage(30);
    EXPECT_EQ(events, (Lines{"Damaged -10", "Killed"}));
    EXPECT_EQ(soldier->Health(), 0);
    EXPECT_EQ(Deaths(), 1);
    // Dead is not a state of its own: another hit reports it all again.
    soldier->SetDamage(5);
    EXPECT_EQ(events, (Lines{"Damaged -10", "Killed", "Damaged -5", "Killed"}));
    EXPECT_EQ(soldier->Health(), 0);
    EXPECT_EQ(Deaths(), 2);
    // Only the hit he lived through made him flinch; the fall is the death's own.
    EXPECT_EQ(Flinches(), 1);
}

TEST_F(CharacterHealthTest, ANonLethalHitIsReportedWithoutDeath) {
    soldier->SetDamage(100 - 1);
    EXPECT_EQ(events, (Lines{"Damaged 1"}));
    EXPECT_EQ(Deaths(), 0);
    EXPECT_EQ(Flinches(), 1);
}

TEST_F(CharacterHealthTest, HealingStartsAfterTheDelayAndReportsTheValueBeforeTheCap) {
    soldier->SetDamage(20);  // 80 left
    const double hitTime = scene.GetTime().time;
    Run(0.9f);
    EXPECT_TRUE(regenerationTimes.empty());
    EXPECT_FALSE(soldier->IsRegenerating());
    Run(0.2f);
    // 80 + 30 is reported as 110, then capped, and the routine is over.
    EXPECT_EQ(events, (Lines{"Damaged 80", "Regenerating 110"}));
    EXPECT_EQ(soldier->Health(), Character::MAX_HEALTH);
    EXPECT_FALSE(soldier->IsRegenerating());
    ASSERT_EQ(regenerationTimes.size(), 1u);
    EXPECT_GE(regenerationTimes[0] - hitTime, 1.0 - 1e-6);
    EXPECT_LT(regenerationTimes[0] - hitTime, 1.0 + 2 * FRAME);
    Run(2.0f);
    EXPECT_EQ(regenerationTimes.size(), 1u);
}

TEST_F(CharacterHealthTest, HealingStepsFollowOneIntervalApartFixedOnTheFirstFrame) {
    soldier->SetRegenerationValue(10);
    soldier->SetRegenerationInterval(5.0f);  // after the first frame: the 0.5 s wait stays
    soldier->SetDamage(35);                  // 65 left: 75, 85, 95, 105
    Run(3.0f);
    EXPECT_EQ(events, (Lines{"Damaged 65", "Regenerating 75", "Regenerating 85", "Regenerating 95",
                             "Regenerating 105"}));
    ASSERT_EQ(regenerationTimes.size(), 4u);
    for (std::size_t i = 1; i < regenerationTimes.size(); ++i)
        EXPECT_NEAR(regenerationTimes[i] - regenerationTimes[i - 1], 0.5, FRAME + 1e-6);
    EXPECT_EQ(soldier->Health(), Character::MAX_HEALTH);
}

TEST_F(CharacterHealthTest, AHitDuringHealingStopsItUntilAFullDelayHasPassedAgain) {
    soldier->SetRegenerationValue(5);
    soldier->SetDamage(50);
    Run(1.1f);
    ASSERT_TRUE(soldier->IsRegenerating());
    const std::size_t steps = regenerationTimes.size();
    soldier->SetDamage(1);
    const double hitTime = scene.GetTime().time;
    EXPECT_FALSE(soldier->IsRegenerating());
    Run(0.9f);
    EXPECT_EQ(regenerationTimes.size(), steps);
    Run(0.2f);
    ASSERT_EQ(regenerationTimes.size(), steps + 1);
    EXPECT_GE(regenerationTimes.back() - hitTime, 1.0 - 1e-6);
}

TEST_F(CharacterHealthTest, WinningStopsHealingAndLockingFreezesIt) {
    soldier->SetRegenerationValue(5);
    soldier->SetDamage(50);
    Run(1.1f);
    ASSERT_TRUE(soldier->IsRegenerating());
    soldier->Win();
    soldier->Locked = true;  // as the game controller does when the level is won
    const int health = soldier->Health();
    const std::size_t steps = regenerationTimes.size();
    Run(3.0f);
    EXPECT_FALSE(soldier->IsRegenerating());
    EXPECT_EQ(soldier->Health(), health);
    EXPECT_EQ(regenerationTimes.size(), steps);
}

TEST_F(CharacterHealthTest, HealthIsFullFromTheFirstFrame) {
    Scene fresh;
    Character* other = fresh.CreateObject("Soldier")->AddComponent<Character>();
    fresh.Tick(FRAME);
    EXPECT_EQ(other->Health(), Character::MAX_HEALTH);
    // Without an animator the death is still reported.
    int killed = 0;
    other->OnKilled.Add(Platform::Delegate<>::FromFunction([&killed] { ++killed; }));
    other->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(killed, 1);
}

}  // namespace
