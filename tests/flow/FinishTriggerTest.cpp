/*
 * Moves tagged colliders in and out of a trigger sphere, running scene frames after each move, and
 * counts how often the finish trigger raises OnEnter. One case follows the soldier through
 * repeated entries, the other sends in objects that must not count.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"

using namespace FlowTest;

namespace {

struct EntryCounter {
    int entries = 0;
    void Entered() { ++entries; }
};

class FinishTriggerTest : public ::testing::Test, public FlowTestBase {};

TEST_F(FinishTriggerTest, OnlyTheSoldierCountsAndEveryEntryCountsAgain) {
    SceneObject* finish = scene.CreateObject("Finish");
    auto* volume = finish->AddComponent<Platform::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(1.0f);
    FinishTrigger* trigger = finish->AddComponent<FinishTrigger>();
    EntryCounter counter;
    trigger->OnEnter.Subscribe(&counter, &EntryCounter::Entered);

    SceneObject* enemy = scene.CreateObject("Enemy");
    enemy->SetTag("Enemy");
    enemy->AddComponent<Platform::SphereCollider>();
    SceneObject* soldier = scene.CreateObject("Soldier");
    // No layer is set here, so the tag alone has to make this object count.
    soldier->SetTag("Player");
    soldier->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
    soldier->AddComponent<Platform::SphereCollider>();
    Tick(2);
    EXPECT_EQ(counter.entries, 0);  // the enemy stands inside, but it is no soldier

    // Traced against radius 1: entering at the centre gives 1, staying there adds nothing, 10 away
    // is outside, and 0.5 is a fresh entry, giving 2.
    const std::vector<Vec3> path = {Vec3(0.0f), Vec3(0.0f), Vec3(10.0f, 0.0f, 0.0f), Vec3(0.5f, 0.0f, 0.0f)};
    for (const Vec3& p : path) {
        soldier->SetPosition(p);
        Tick(2);
    }
    EXPECT_EQ(counter.entries, 2);
}

TEST_F(FinishTriggerTest, ShotsEnemiesAndLookAlikesPassThrough) {
    SceneObject* finish = scene.CreateObject("Finish");
    auto* volume = finish->AddComponent<Platform::SphereCollider>();
    volume->SetIsTrigger(true);
    volume->SetRadius(1.0f);
    FinishTrigger* trigger = finish->AddComponent<FinishTrigger>();
    EntryCounter counter;
    trigger->OnEnter.Subscribe(&counter, &EntryCounter::Entered);
    // The layer of the soldier is not enough: only the tag counts.
    const std::pair<const char*, int> others[] = {{"Enemy", 11}, {"Untagged", 9}, {"player", 9}, {"Bullet", 0}};
    // "player" on layer 9 differs from the soldier's tag only in case, so the match has to be
    // case-sensitive.
    for (const auto& [tag, layer] : others) {
        SCOPED_TRACE(tag);
        SceneObject* other = scene.CreateObject("Other");
        other->SetTag(tag);
        other->SetLayer(layer);
        // Starts well outside the sphere, so the later move to the centre is a real entry and not
        // an overlap from the start.
        other->SetPosition(Vec3(10.0f, 0.0f, 0.0f));
        other->AddComponent<Platform::SphereCollider>();
        Tick(2);
        other->SetPosition(Vec3(0.0f));
        Tick(2);
        EXPECT_EQ(counter.entries, 0);
    }
}

}  // namespace
