/*
 * Runs Construction sites frame by frame through their life: appearing, building, upgrading,
 * searching for enemies, turning, firing and noticing the character. Activate and Upgrade only
 * start a routine of 1.5 seconds; the model, the level option and the trigger radius change when
 * it ends, so the tests tick the scene between a call and its result. The fixture's scene, log and
 * shot counter are shared by all sites of a test, which is why loops over cases clean up or
 * compare with a count taken beforehand. Most tests give a site one plain Tick as its first frame
 * before using it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TurretFixture.h"
#include "platform/Tween.h"

using namespace TurretTest;
using Platform::Math::FromEuler;

namespace {

class ConstructionTest : public ::testing::Test, public TurretTestBase {};

/// Counts a site's events and what the site showed while each was raised.
struct SiteWatcher {
    Construction* site = nullptr;
    std::vector<std::string> events;
    // Subscribes this watcher by address, so it must stay where it is while events can still
    // arrive. It follows one site, as State reads the single pointer kept here.
    void Watch(Construction* s) {
        site = s;
        s->OnActivated.Subscribe(this, &SiteWatcher::Activated);
        s->OnUpgrading.Subscribe(this, &SiteWatcher::Upgrading);
        s->OnUpgradeCompleted.Subscribe(this, &SiteWatcher::UpgradeCompleted);
        s->OnEnter.Subscribe(this, &SiteWatcher::Enter);
        s->OnExit.Subscribe(this, &SiteWatcher::Exit);
    }
    // Read inside the handlers, so each entry records the site as a listener finds it during the
    // event. "Exit level 0 entered" means that Exit was raised while Entered() was still true.
    std::string State() const {
        return " level " + std::to_string(site->Level()) + (site->Activated() ? " activated" : "") +
               (site->Upgrading() ? " upgrading" : "") + (site->Entered() ? " entered" : "");
    }
    // The question mark exposes an event that hands over a different site from the watched one.
    void Activated(Construction* s) { events.push_back(std::string(s == site ? "Activated" : "Activated?") + State()); }
    void Upgrading() { events.push_back("Upgrading" + State()); }
    void UpgradeCompleted() { events.push_back("UpgradeCompleted" + State()); }
    void Enter() { events.push_back("Enter" + State()); }
    void Exit() { events.push_back("Exit" + State()); }
};

// --- first frame and building ---

TEST_F(ConstructionTest, TheSiteShowsItselfASecondAfterItsFirstFrame) {
    Site s = MakeSite();
    Tick();  // first frame
    TickSeconds(0.5);
    // The routine waits one second before it does anything, so half a second in, both the scale
    // and the radius are untouched.
    EXPECT_EQ(s.indicator->LocalScale(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(s.trigger->Radius(), 1.5f);  // the authored radius until the routine sets 3 m
    TickSeconds(0.5);
    EXPECT_FLOAT_EQ(s.trigger->Radius(), Construction::UNBUILT_INTERACTION_RADIUS);
    TickSeconds(0.5);
    // Strictly between 0 and 1 halfway through the next second: the indicator grows gradually and
    // does not jump to full size.
    EXPECT_GT(s.indicator->LocalScale().x, 0.0f);
    EXPECT_LT(s.indicator->LocalScale().x, 1.0f);
    TickSeconds(0.5);
    EXPECT_EQ(s.indicator->LocalScale(), Vec3(1.0f));
}

TEST_F(ConstructionTest, TheFirstBuildTakesOneAndAHalfSecondsAndFinishesInOrder) {
    // As the tests use it, a LevelPlan gives price, range, minimum distance, turn speed in degrees
    // a second, shots a second and trigger radius, in that order.
    Site s = MakeSite({LevelPlan{0, 10, 1, 90, 2, 4.5f}, LevelPlan{5}});
    s.Container(ConstructionType::Second, 0)->SetActive(true);  // the other type's models are never touched
    SiteWatcher watcher;
    watcher.Watch(s.site);
    TickSeconds(2.0);  // the indicator has grown

    s.site->Activate(ConstructionType::Second);
    // Level() is 0 on an untouched site, drops to -1 while the first level is being built and
    // returns to 0 when it stands. A level of 0 alone therefore does not mean that a turret is
    // there.
    EXPECT_EQ(s.site->Level(), -1);
    EXPECT_TRUE(s.site->Upgrading());
    EXPECT_FALSE(s.site->Activated());
    EXPECT_EQ(s.site->CurrentConstructionType(), ConstructionType::Second);
    EXPECT_TRUE(s.buildEffect->IsPlaying());
    EXPECT_EQ(s.site->CurrentLevelOption(), nullptr);

    // At 64 frames a second the build takes 96 frames. This runs 95 of them, so the single Tick
    // below pins the exact frame on which it ends.
    TickSeconds(1.5 - 1.0 / FRAMES_PER_SECOND);
    EXPECT_FALSE(s.site->Activated());
    EXPECT_TRUE(watcher.events.empty());
    Tick();
    // OnActivated comes last: the site is built, level 0, the radius of level 0, no longer busy.
    EXPECT_EQ(watcher.events, std::vector<std::string>{"Activated level 0 activated"});
    EXPECT_FLOAT_EQ(s.trigger->Radius(), 4.5f);
    EXPECT_EQ(s.site->CurrentLevelOption(), s.Option(ConstructionType::Second, 0));
    EXPECT_TRUE(s.Container(ConstructionType::Second, 0)->ActiveSelf());
    EXPECT_FALSE(s.Container(ConstructionType::Second, 1)->ActiveSelf());
    EXPECT_FALSE(s.Container(ConstructionType::First, 0)->ActiveSelf());
    // The new model pops in over 0.35 s, the indicator shrinks over 0.5 s.
    EXPECT_LT(s.Container(ConstructionType::Second, 0)->LocalScale().x, 0.1f);
    // 24 frames, just past the model's 0.35 s but short of the indicator's 0.5 s, so one is
    // finished while the other is still shrinking.
    TickSeconds(0.375);
    EXPECT_EQ(s.Container(ConstructionType::Second, 0)->LocalScale(), Vec3(1.0f));
    EXPECT_GT(s.indicator->LocalScale().x, 0.0f);
    TickSeconds(0.125);
    EXPECT_EQ(s.indicator->LocalScale(), Vec3(0.0f));
}

TEST_F(ConstructionTest, ActivateIsIgnoredWhereThereIsNothingToStart) {
    enum class Before { Deactivated, Building, Built, NoSuchType };
    struct Case {
        const char* name;
        Before before;
    };
    const Case cases[] = {{"deactivated", Before::Deactivated},
                          {"building", Before::Building},
                          {"built", Before::Built},
                          {"type not offered", Before::NoSuchType}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s = MakeSite();
        if (c.before == Before::NoSuchType) {
            // Works on a copy of the list, so it has to be handed back to the site to take effect.
            auto entries = s.site->ConstructionLevelOptions();
            entries.pop_back();  // First only, as on a tutorial site
            s.site->SetConstructionLevelOptions(entries);
        }
        SiteWatcher watcher;
        watcher.Watch(s.site);
        Tick();
        if (c.before == Before::Deactivated) s.site->Deactivate();
        if (c.before == Before::Building) s.site->Activate(ConstructionType::First);
        if (c.before == Before::Built) Build(s);
        const int level = s.site->Level();
        const std::size_t events = watcher.events.size();

        s.site->Activate(ConstructionType::Second);
        EXPECT_EQ(s.site->Level(), level);
        // First is also what a site reports before any type was chosen, so this line alone proves
        // little for the untouched cases; the level, the events and the hidden model complete the
        // check.
        EXPECT_EQ(s.site->CurrentConstructionType(), ConstructionType::First);
        TickSeconds(2.0);
        // Two seconds are enough for the First build already under way to finish, which adds its
        // one Activated event. The other cases must add none.
        const bool firstBuildDone = c.before == Before::Building;
        EXPECT_EQ(watcher.events.size(), events + (firstBuildDone ? 1 : 0));
        EXPECT_FALSE(s.Container(ConstructionType::Second, 0)->ActiveSelf());
    }
}

// --- upgrades ---

TEST_F(ConstructionTest, AnUpgradeNamesTheNewLevelAtOnceAndShowsItsModelAfterTheBuild) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 90, 2, 3.0f}, LevelPlan{5, 12, 1, 90, 2, 3.5f}, LevelPlan{9}});
    SiteWatcher watcher;
    watcher.Watch(s.site);
    Tick();
    Build(s);
    // Lets the new model finish its 0.35 s pop-in, so that the shrinking seen later belongs to the
    // upgrade alone.
    TickSeconds(0.5);
    watcher.events.clear();

    s.site->Upgrade();
    // Raised inside Upgrade: the level is already the new one, the model still the old one.
    EXPECT_EQ(watcher.events, std::vector<std::string>{"Upgrading level 1 activated upgrading"});
    // Level() and CurrentLevelOption() disagree during an upgrade: the level is already 1, while
    // the option in use stays that of level 0 until the build ends.
    EXPECT_EQ(s.site->CurrentLevelOption(), s.Option(ConstructionType::First, 0));
    EXPECT_TRUE(s.buildEffect->IsPlaying());
    TickSeconds(0.25);
    EXPECT_EQ(s.Container(ConstructionType::First, 0)->LocalScale(), Vec3(0.0f));  // the old model shrank
    EXPECT_TRUE(s.Container(ConstructionType::First, 0)->ActiveSelf());

    // Together with the 0.25 s above this makes the full 1.5 s of the build.
    TickSeconds(1.25);
    EXPECT_EQ(watcher.events.back(), "UpgradeCompleted level 1 activated");
    EXPECT_EQ(s.site->CurrentLevelOption(), s.Option(ConstructionType::First, 1));
    EXPECT_FALSE(s.Container(ConstructionType::First, 0)->ActiveSelf());
    EXPECT_TRUE(s.Container(ConstructionType::First, 1)->ActiveSelf());
    EXPECT_FLOAT_EQ(s.trigger->Radius(), 3.5f);
    // The new model pops in with the in-bounce curve over 0.25 s.
    SceneObject* model = s.Container(ConstructionType::First, 1);
    EXPECT_EQ(model->LocalScale(), Vec3(0.0f));
    // Half of the 0.25 s, so the scale should equal the curve's value at 0.5.
    TickSeconds(0.125);
    EXPECT_NEAR(model->LocalScale().x, Platform::EaseValue(Platform::Ease::InBounce, 0.5f), 1e-4f);
    TickSeconds(0.125);
    EXPECT_EQ(model->LocalScale(), Vec3(1.0f));
}

TEST_F(ConstructionTest, UpgradeAtTheLastLevelOnlyWritesMaxUpgrade) {
    Site s = MakeSite({LevelPlan{}, LevelPlan{5}});
    SiteWatcher watcher;
    watcher.Watch(s.site);
    Tick();
    Build(s);
    s.site->Upgrade();
    TickSeconds(1.5);
    ASSERT_EQ(s.site->Level(), 1);
    // Makes sure that the step to the last level did not write the message, so the line found
    // below comes from the next call.
    ASSERT_FALSE(services.log->Contains("Max upgrade"));
    const std::size_t events = watcher.events.size();

    s.site->Upgrade();
    EXPECT_EQ(services.log->Lines().back(), "Max upgrade");
    EXPECT_EQ(s.site->Level(), 1);
    EXPECT_FALSE(s.site->Upgrading());
    EXPECT_EQ(watcher.events.size(), events);
    TickSeconds(0.5);
    EXPECT_EQ(s.Container(ConstructionType::First, 1)->LocalScale(), Vec3(1.0f));  // nothing shrinks
}

TEST_F(ConstructionTest, UpgradeIsIgnoredSilentlyWhileBusyOrDeactivated) {
    enum class Before { Unbuilt, Building, Upgrading, Deactivated };
    const std::pair<const char*, Before> cases[] = {{"building", Before::Building},
                                                    {"upgrading", Before::Upgrading},
                                                    {"built, then deactivated", Before::Deactivated}};
    for (const auto& [name, before] : cases) {
        SCOPED_TRACE(name);
        // The log is shared by the cases, and each one claims that it is empty.
        services.log->Clear();
        Site s = MakeSite();
        Tick();
        if (before == Before::Building) s.site->Activate(ConstructionType::First);
        if (before != Before::Building) Build(s);
        if (before == Before::Upgrading) s.site->Upgrade();
        if (before == Before::Deactivated) s.site->Deactivate();
        // Read after the set-up, because a running upgrade has already raised the level; the
        // second call must not raise it again.
        const int level = s.site->Level();
        s.site->Upgrade();
        EXPECT_EQ(s.site->Level(), level);
        EXPECT_TRUE(services.log->Lines().empty());
    }
}

TEST_F(ConstructionTest, ThePriceIsTheNextLevelsAndZeroPastTheLast) {
    Site s = MakeSite({LevelPlan{0}, LevelPlan{4}, LevelPlan{9}});
    Tick();
    EXPECT_EQ(s.site->GetUpgradePrice(), 0);  // no type chosen: no levels to read
    EXPECT_FALSE(s.site->GetAvailableUpgrades());
    Build(s);
    struct Step {
        int level;
        bool available;
        int price;
    };
    // The price belongs to the level after the current one: level 0 shows 4, level 1 shows 9, and
    // level 2 has no successor and shows 0.
    const Step steps[] = {{0, true, 4}, {1, true, 9}, {2, false, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.level);
        EXPECT_EQ(s.site->Level(), step.level);
        EXPECT_EQ(s.site->GetAvailableUpgrades(), step.available);
        EXPECT_EQ(s.site->GetUpgradePrice(), step.price);
        s.site->Upgrade();
        // Waits for the upgrade to finish, as an Upgrade during the build would be ignored and the
        // next step would find the wrong level.
        TickSeconds(1.5);
    }
}

// --- the target search ---

TEST_F(ConstructionTest, TheSearchPicksTheNearestInReachAndTheLaterOfATie) {
    struct Case {
        const char* name;
        std::vector<Vec3> enemies;
        int expected;  // index into enemies, -1: none
    };
    // Range 10, MinDistanceForShoot 2.
    const Case cases[] = {
        {"exactly at Range", {Vec3(0, 0, 10)}, 0},
        {"just past Range", {Vec3(0, 0, 10.01f)}, -1},
        {"exactly at MinDistanceForShoot", {Vec3(2, 0, 0), Vec3(0, 0, 5)}, 0},
        {"nearer than MinDistanceForShoot is passed over", {Vec3(1.99f, 0, 0), Vec3(0, 0, 5)}, 1},
        {"only nearer ones", {Vec3(1, 0, 0), Vec3(0, 0, 1.5f)}, -1},
        {"a tie goes to the later one", {Vec3(0, 0, 6), Vec3(6, 0, 0), Vec3(0, 0, 8)}, 1},
        {"nearest wins", {Vec3(0, 0, 9), Vec3(0, 0, 4), Vec3(7, 0, 0)}, 1},
        {"distance counts height too", {Vec3(0, 9, 6), Vec3(0, 0, 8)}, 1},
        {"no enemies", {}, -1},
    };
    // Both limits are inclusive: 10 m is still in range and 2 m is still far enough. Distance is
    // measured in three dimensions, so (0, 9, 6) lies at the square root of 117, about 10.8 m, and
    // is out of range although it is only 6 m away on the ground. Of two enemies at 6 m the one
    // made later wins.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Site s = MakeSite({LevelPlan{0, 10, 2}, LevelPlan{5}});
        std::vector<SceneObject*> enemies;
        for (const Vec3& p : c.enemies) enemies.push_back(MakeEnemy(p));
        Tick();
        Build(s);
        Tick();
        SceneObject* expected = c.expected < 0 ? nullptr : enemies[static_cast<std::size_t>(c.expected)];
        EXPECT_EQ(s.site->Target(), expected);
        // Enemies and site are removed, since the next case's site stands in the same place and
        // would find leftovers.
        for (SceneObject* e : enemies) scene.Destroy(e);
        scene.Destroy(&s.site->Object());
        Tick();
    }
}

TEST_F(ConstructionTest, ATargetWalkingOutOfRangeIsFiredAtUntilTheNextSearch) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 720, 16}, LevelPlan{5}});
    SceneObject* enemy = MakeEnemy(Vec3(0, 0, 8));
    Tick();
    Build(s);  // the first search runs with the build's last frame
    Tick();
    ASSERT_EQ(s.site->Target(), enemy);
    // The enemy stays straight ahead, so the 15 degree limit does not interfere and the range
    // alone is tested.
    enemy->SetPosition(Vec3(0, 0, 14));  // out of Range, 1/64 s after the search
    const int before = shots->created;
    // 30 frames. With the Tick above that makes 31 since the first search, one short of the 32
    // frames between searches.
    TickSeconds(0.5 - 2.0 / FRAMES_PER_SECOND);
    EXPECT_EQ(s.site->Target(), enemy);
    // 30 frames at 16 shots a second come to 7.5, so 6 leaves room for rounding.
    EXPECT_GE(shots->created - before, 6);  // 16 shots a second for almost half a second
    TickSeconds(2.0 / FRAMES_PER_SECOND);  // the next search drops it
    EXPECT_EQ(s.site->Target(), nullptr);
    const int atDrop = shots->created;
    TickSeconds(1.0);
    EXPECT_EQ(shots->created, atDrop);
}

TEST_F(ConstructionTest, ATargetComingTooNearIsDroppedAndAnotherSearchedAtOnce) {
    Site s = MakeSite({LevelPlan{0, 10, 2, 720, 4}, LevelPlan{5}});
    SceneObject* nearer = MakeEnemy(Vec3(0, 0, 5));
    SceneObject* farther = MakeEnemy(Vec3(0, 0, 9));
    Tick();
    Build(s);
    Tick();
    ASSERT_EQ(s.site->Target(), nearer);
    // Now 1 m away, under the minimum of 2. A single Tick is enough for the switch, so the site
    // does not wait for the search made every half second.
    nearer->SetPosition(Vec3(0, 0, 1));
    Tick();
    EXPECT_EQ(s.site->Target(), farther);
}

TEST_F(ConstructionTest, ADestroyedTargetCountsAsNoTarget) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 720, 4}, LevelPlan{5}});
    SceneObject* first = MakeEnemy(Vec3(0, 0, 5));
    Tick();
    Build(s);
    Tick();
    ASSERT_EQ(s.site->Target(), first);
    scene.Destroy(first);
    // The site goes through this frame with no enemy to find, so the next one tests a search made
    // while it has no target.
    Tick();
    SceneObject* second = MakeEnemy(Vec3(3, 0, 3));
    Tick();  // searched in the frame update, not only every 0.5 s
    EXPECT_EQ(s.site->Target(), second);
}

// --- aiming and firing ---

TEST_F(ConstructionTest, TheFirstShotNeedsNoWaitAndGoesWhereTheTurretFaces) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 90, 0.5f}, LevelPlan{5}});
    s.site->Object().SetPosition(Vec3(1, 0, 0));
    MakeEnemy(Vec3(1, 0, 7));  // straight ahead: already within 15 degrees
    Tick();
    Build(s);
    EXPECT_EQ(shots->created, 0);
    Tick();  // the search found it in the build's frame; this frame aims and fires
    ASSERT_EQ(shots->created, 1);
    ASSERT_EQ(shots->aimPoints.size(), 1u);
    // The enemy is 6 m ahead of a site at x = 1, so the aim point coincides with its position.
    EXPECT_NEAR(glm::distance(shots->aimPoints[0], Vec3(1, 0, 7)), 0.0f, 1e-4f);
    EXPECT_TRUE(s.Option(ConstructionType::First, 0)->ShootParticleSystem->IsPlaying());
    TickSeconds(1.9);  // one shot per 2 s
    EXPECT_EQ(shots->created, 1);
    TickSeconds(0.2);
    EXPECT_EQ(shots->created, 2);
}

TEST_F(ConstructionTest, TheAimPointLiesAtTheSitesHeightAsFarAsTheTarget) {
    Site s = MakeSite({LevelPlan{0, 20, 1, 720, 1}, LevelPlan{5}});
    SceneObject* enemy = MakeEnemy(Vec3(6, 1, 8));  // 10.05 m away, a little above the site
    Tick();
    Build(s);
    // The first shot may leave while the turret is still up to 15 degrees off, so only the second
    // one is compared.
    TickSeconds(1.25);  // the second shot, long after the turret came round
    ASSERT_EQ(shots->aimPoints.size(), 2u);
    const Vec3 point = shots->aimPoints.back();
    // The reach is the full distance, the square root of 101, laid out level along the heading.
    // The point is thus about (6.03, 0, 8.04), slightly beyond the spot below the enemy.
    const float reach = glm::distance(Vec3(0.0f), enemy->Position());
    EXPECT_NEAR(point.y, 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(point), reach, 1e-3f);
    EXPECT_NEAR(Platform::Math::Heading(point), Platform::Math::Heading(enemy->Position()), 0.5f);
}

TEST_F(ConstructionTest, TheTurretTurnsByYawAtItsTurnSpeedAndFiresOnlyWithinFifteenDegrees) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 90, 8}, LevelPlan{5}});
    MakeEnemy(Vec3(5, 0, 0));  // 90 degrees to the right
    Tick();
    Build(s);
    SceneObject* head = s.Head(ConstructionType::First, 0);
    // The tolerance of 2 degrees covers a frame's turning, which is about 1.4 degrees.
    TickSeconds(0.5);  // 45 degrees turned at 90 degrees a second
    EXPECT_NEAR(head->EulerAngles().y, 45.0f, 2.0f);
    EXPECT_NEAR(head->EulerAngles().x, 0.0f, 1e-3f);
    EXPECT_EQ(shots->created, 0);
    TickSeconds(0.3125);  // 73 degrees: still more than 15 away
    EXPECT_EQ(shots->created, 0);
    // 0.875 s in total turns 78.75 degrees and leaves 11.25, inside the limit of 15. The check
    // before it stood at about 73, with 17 still to go.
    TickSeconds(0.0625);  // past 75 degrees
    EXPECT_GE(shots->created, 1);
}

TEST_F(ConstructionTest, ATargetFifteenDegreesAboveOrBelowIsTurnedToButNeverFiredAt) {
    struct Case {
        float elevation;  // degrees
        bool fires;
    };
    const Case cases[] = {{14.0f, true}, {15.5f, false}, {-14.0f, true}, {-15.5f, false}, {40.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elevation);
        const int before = shots->created;
        const float rad = c.elevation * Platform::Math::DEG_TO_RAD;
        // The shot counter runs on through the cases, so the offset grows as shots are made and
        // moves later sites along x.
        Site s = MakeSite({LevelPlan{0, 20, 1, 720, 8}, LevelPlan{5}}, Vec3(100.0f * (before + 1), 0, 0));
        const Vec3 base = s.site->Object().Position();
        // Places the enemy 6 m away on the x axis side, raised or lowered by the angle. The head
        // turns by yaw alone, so once it faces 90 degrees the elevation is all that remains: 14 is
        // within the limit and 15.5 is not.
        SceneObject* enemy = MakeEnemy(base + Vec3(6 * std::cos(rad), 6 * std::sin(rad), 0));
        Tick();
        Build(s);
        TickSeconds(1.0);
        EXPECT_NEAR(s.Head(ConstructionType::First, 0)->EulerAngles().y, 90.0f, 0.5f);
        EXPECT_EQ(shots->created > before, c.fires);
        scene.Destroy(enemy);
        scene.Destroy(&s.site->Object());
        Tick();
    }
}

TEST_F(ConstructionTest, DuringAnUpgradeTheTurretNeitherTurnsNorFiresThenGoesOnWithItsTarget) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 90, 4}, LevelPlan{5, 10, 1, 90, 4}});
    SceneObject* enemy = MakeEnemy(Vec3(0, 0, 6));
    Tick();
    Build(s);
    TickSeconds(0.5);
    ASSERT_GT(shots->created, 0);
    s.site->Upgrade();
    // Moved a quarter turn to the right, so a head that still followed its target would visibly
    // change its yaw.
    enemy->SetPosition(Vec3(6, 0, 0));
    SceneObject* head = s.Head(ConstructionType::First, 0);
    const float yaw = head->EulerAngles().y;
    const int before = shots->created;
    TickSeconds(1.5 - 1.0 / FRAMES_PER_SECOND);
    EXPECT_EQ(shots->created, before);
    EXPECT_FLOAT_EQ(head->EulerAngles().y, yaw);
    // The new head needs one second for 90 degrees at 90 degrees a second, which leaves time to
    // fire as well.
    TickSeconds(1.5);  // the new level's head starts from straight ahead
    EXPECT_EQ(s.site->Target(), enemy);
    EXPECT_NEAR(s.Head(ConstructionType::First, 1)->EulerAngles().y, 90.0f, 0.5f);
    EXPECT_GT(shots->created, before);
}

TEST_F(ConstructionTest, ADeactivatedTurretKeepsFiringAndADeactivatedBuildStillFinishes) {
    Site built = MakeSite({LevelPlan{0, 10, 1, 720, 4}, LevelPlan{5}});
    // Stands in line with the other site, so the one enemy is straight ahead of both, at 7 m and 5
    // m.
    Site building = MakeSite({LevelPlan{0, 10, 1, 720, 4}, LevelPlan{5}}, Vec3(0, 0, 2));
    MakeEnemy(Vec3(0, 0, 7));
    SiteWatcher watcher;
    watcher.Watch(building.site);
    Tick();
    Build(built);
    building.site->Activate(ConstructionType::First);
    built.site->Deactivate();
    building.site->Deactivate();
    TickSeconds(1.5);
    EXPECT_EQ(watcher.events, std::vector<std::string>{"Activated level 0 activated"});
    const int before = shots->created;
    TickSeconds(1.0);
    // Two turrets make about 8 shots in this second and one alone about 4, so 6 can be reached
    // only if both fire.
    EXPECT_GE(shots->created - before, 6);  // both fire at four a second
    EXPECT_TRUE(building.site->Deactivated());
}

// --- the character next to the site ---

TEST_F(ConstructionTest, OnlyTheCharactersLayerIsHeardAndEnteredChangesAfterTheEvent) {
    Site s = MakeSite();
    SiteWatcher watcher;
    watcher.Watch(s.site);
    SceneObject* soldier = scene.CreateObject("Soldier");
    soldier->SetLayer(9);
    soldier->SetPosition(Vec3(20, 0, 0));
    soldier->AddComponent<Platform::SphereCollider>()->SetRadius(0.4f);
    SceneObject* enemy = MakeEnemy(Vec3(0.5f, 0, 0));
    // Both figures have the same collider and differ in layer, so the layer decides who is heard.
    enemy->SetLayer(11);
    enemy->AddComponent<Platform::SphereCollider>()->SetRadius(0.4f);
    Tick(4);
    EXPECT_TRUE(watcher.events.empty());  // an enemy on the site is not the soldier

    const std::vector<std::pair<Vec3, bool>> walk = {{Vec3(1, 0, 0), true}, {Vec3(20, 0, 0), false},
                                                     {Vec3(0, 0, 1), true}};
    for (const auto& [where, inside] : walk) {
        soldier->SetPosition(where);
        Tick(4);
        EXPECT_EQ(s.site->Entered(), inside);
    }
    // Enter carries no "entered" and Exit still does, because the flag changes after the event. A
    // listener must not read Entered() to learn which of the two has happened.
    EXPECT_EQ(watcher.events, (std::vector<std::string>{"Enter level 0", "Exit level 0 entered", "Enter level 0"}));

    // Deactivated, the site hears nothing and keeps what it had.
    s.site->Deactivate();
    // The soldier walks off after the deactivation. No Exit follows, so Entered() keeps its last
    // value and no longer tells where the soldier is.
    soldier->SetPosition(Vec3(20, 0, 0));
    Tick(4);
    EXPECT_EQ(watcher.events.size(), 3u);
    EXPECT_TRUE(s.site->Entered());
}

TEST_F(ConstructionTest, DeactivateShrinksTheIndicator) {
    Site s = MakeSite();
    Tick();
    // Covers the one second wait and the growth, so the shrinking starts from full size.
    TickSeconds(2.0);
    ASSERT_EQ(s.indicator->LocalScale(), Vec3(1.0f));
    s.site->Deactivate();
    TickSeconds(0.5);
    EXPECT_EQ(s.indicator->LocalScale(), Vec3(0.0f));
    // Deactivation is not undone by a later Activate: no build starts.
    s.site->Activate(ConstructionType::First);
    EXPECT_FALSE(s.site->Upgrading());
}

}  // namespace
