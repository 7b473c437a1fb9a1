/*
 * Exercises the Animator component: names turned into integer ids, bools and triggers held per
 * animator, and the record of fired triggers. The setters and getters take either the id from
 * StringToHash or the name itself, and the tests mix the two to show that both reach the same
 * parameter. Scene ticks supply the time stamped on a fired trigger.
 */
#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

TEST(AnimatorTest, NamesResolveToStableDistinctIds) {
    const int movement = Animator::StringToHash("Movement");
    EXPECT_EQ(Animator::StringToHash("Movement"), movement);
    EXPECT_EQ(Animator::StringToHash(std::string("Move") + "ment"), movement);
    EXPECT_NE(Animator::StringToHash("Attack"), movement);
    EXPECT_NE(Animator::StringToHash("movement"), movement);  // names are case-sensitive
    EXPECT_EQ(Animator::HashToName(movement), "Movement");
    // An id that belongs to no name gives an empty string, whether negative or very large.
    EXPECT_EQ(Animator::HashToName(-1), "");
    EXPECT_EQ(Animator::HashToName(1 << 30), "");
}

TEST(AnimatorTest, BoolsByIdAndByNameAreTheSameParameter) {
    Scene scene;
    auto* a = scene.CreateObject("soldier")->AddComponent<Animator>();
    const int idle = Animator::StringToHash("Idle");
    EXPECT_FALSE(a->GetBool(idle));  // never set
    a->SetBool("Idle", true);
    EXPECT_TRUE(a->GetBool(idle));
    a->SetBool(idle, false);
    EXPECT_FALSE(a->GetBool("Idle"));
    // Another animator has its own parameters.
    auto* b = scene.CreateObject("enemy")->AddComponent<Animator>();
    a->SetBool(idle, true);
    EXPECT_FALSE(b->GetBool(idle));
}

TEST(AnimatorTest, TriggersStaySetUntilResetOrConsumedAndAreRecorded) {
    Scene scene;
    auto* a = scene.CreateObject("enemy")->AddComponent<Animator>();
    const int attack = Animator::StringToHash("Attack");
    const int death = Animator::StringToHash("Death");
    scene.Tick(0.25f);
    a->SetTrigger(attack);
    scene.Tick(0.25f);
    a->SetTrigger("Death");
    EXPECT_TRUE(a->IsTriggerSet("Attack"));
    EXPECT_TRUE(a->IsTriggerSet(death));
    a->ResetTrigger("Attack");
    EXPECT_FALSE(a->IsTriggerSet(attack));
    // Consuming reports whether the trigger was set and clears it in the same call, so a second
    // call returns false.
    EXPECT_TRUE(a->ConsumeTrigger(death));
    EXPECT_FALSE(a->ConsumeTrigger(death));
    EXPECT_FALSE(a->IsTriggerSet(death));

    // Resetting or consuming clears only the flag; both firings stay recorded, at 0.25 and 0.25 +
    // 0.25 = 0.5 seconds.
    ASSERT_EQ(a->FiredTriggers().size(), 2u);
    EXPECT_EQ(a->FiredTriggers()[0].id, attack);
    EXPECT_DOUBLE_EQ(a->FiredTriggers()[0].time, 0.25);
    EXPECT_EQ(a->FiredTriggers()[1].id, death);
    EXPECT_DOUBLE_EQ(a->FiredTriggers()[1].time, 0.5);
}

TEST(AnimatorTest, FiredRecordKeepsTheLatestAndCountsAll) {
    Scene scene;
    auto* a = scene.CreateObject("enemy")->AddComponent<Animator>();
    const int attack = Animator::StringToHash("Attack");
    const int hit = Animator::StringToHash("ReactionHit");
    // Fires three times the cap, then one more: the list stays at the cap with the newest entry
    // last, while FiredCount still includes the firings that dropped out.
    for (std::size_t i = 0; i < Animator::MAX_FIRED_RECORD * 3; ++i) a->SetTrigger(attack);
    a->SetTrigger(hit);
    EXPECT_EQ(a->FiredTriggers().size(), Animator::MAX_FIRED_RECORD);
    EXPECT_EQ(a->FiredTriggers().back().id, hit);
    EXPECT_EQ(a->FiredCount(attack), static_cast<int>(Animator::MAX_FIRED_RECORD * 3));
    EXPECT_EQ(a->FiredCount(Animator::StringToHash("Never")), 0);
    a->ClearFiredRecord();
    EXPECT_TRUE(a->FiredTriggers().empty());
}

}  // namespace
