/*
 * Checks how the handler counts built sites against a zone's allowance, reports each count and the
 * moment the allowance is met, closes the sites left over and passes on upgrade starts. Setup
 * gives it a zone's list and allowance, and DeactivateAllConstructions ends that zone before the
 * next Setup. The fixture turns the handler's events into texts in one list, so the tests check
 * their order as well as their content.
 */
#include <gtest/gtest.h>

#include "flow/Zone.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionsHandler.h"

using namespace Platform;
using namespace Gameplay;

namespace {

// The handler holds its zone's own list; once the zone is gone it must let go of it instead of
// reading freed memory.
TEST(ConstructionsHandlerTest, LetsGoOfTheListOfADestroyedZone) {
    Services::InstallForTests();
    Scene scene;
    auto* handler = scene.CreateObject("Handler")->AddComponent<ConstructionsHandler>();
    auto* zone = scene.CreateObject("Zone")->AddComponent<Zone>();
    auto* site = scene.CreateObject("Site")->AddComponent<Construction>();
    zone->Constructions.emplace_back(site);
    handler->Setup(zone->Constructions, 1, *zone);
    scene.Tick(0.02f);

    scene.Destroy(&zone->Object());
    // Destruction takes effect with the frame, so this tick must come before the call below for
    // the zone to be really gone.
    scene.Tick(0.02f);
    handler->DeactivateAllConstructions();  // nothing to do: the list went with its zone
    // The site is an object of its own and outlives the zone, so a handler still working through
    // the old list would have deactivated it.
    EXPECT_FALSE(site->Deactivated());

    auto* next = scene.CreateObject("Next Zone")->AddComponent<Zone>();
    next->Constructions.emplace_back(site);
    handler->Setup(next->Constructions, 1, *next);
    handler->DeactivateAllConstructions();
    EXPECT_TRUE(site->Deactivated());
    EXPECT_TRUE(next->Constructions.empty());
}

}  // namespace

#include "TurretFixture.h"

namespace {

using namespace TurretTest;

// Handler events arrive as member callbacks and are written to one shared list in the order they
// fire.
class ConstructionsHandlerZoneTest : public ::testing::Test, public TurretTestBase {
protected:
    /// A zone of `count` sites in a row, handed to the handler with `allowance`.
    void MakeZone(int count, int allowance) {
        zone = scene.CreateObject("Zone Data")->AddComponent<Zone>();
        for (int i = 0; i < count; ++i) {
            // Sites stand 4 units apart, so the third is at x = 8. Each has three levels per type,
            // priced 0, 5 and 9, which leaves room for two upgrades.
            sites.push_back(MakeSite({LevelPlan{}, LevelPlan{5}, LevelPlan{9}}, Vec3(4.0f * i, 0, 0)));
            zone->Constructions.emplace_back(sites.back().site);
        }
        handler = scene.CreateObject("Handler")->AddComponent<ConstructionsHandler>();
        // Subscribing before Setup and the first frame means no event can be missed.
        handler->OnConstructionNumberActivated.Subscribe(this, &ConstructionsHandlerZoneTest::Counted);
        handler->OnAllConstructionsBuilt.Subscribe(this, &ConstructionsHandlerZoneTest::AllBuilt);
        handler->OnConstructionUpgrading.Subscribe(this, &ConstructionsHandlerZoneTest::Relayed);
        handler->Setup(zone->Constructions, allowance, *zone);
        Tick();
    }
    Construction* SiteAt(std::size_t i) const { return sites[i].site; }

    void Counted(int count) { events.push_back("Count " + std::to_string(count)); }
    void AllBuilt() {
        // What the level and the controller find while they react to the allowance being built.
        std::string seen = "AllBuilt";
        for (const Site& s : sites)
            if (s.site->Deactivated()) seen += " deactivated:" + s.site->Object().Name();
        // A test that wants the real number must set lastBuilt before building; while it is null
        // the text reads 0.
        seen += " relays on last:" + std::to_string(lastBuilt ? lastBuilt->OnUpgrading.Count() : 0);
        events.push_back(seen);
    }
    void Relayed() { events.push_back("Upgrading"); }

    Zone* zone = nullptr;
    ConstructionsHandler* handler = nullptr;
    std::vector<Site> sites;
    std::vector<std::string> events;
    Construction* lastBuilt = nullptr;
};

TEST_F(ConstructionsHandlerZoneTest, ThreeSitesWithAnAllowanceOfTwo) {
    MakeZone(3, 2);
    Build(sites[0]);
    // Set before the build because AllBuilt fires while Build is still ticking.
    lastBuilt = SiteAt(1);
    Build(sites[1]);
    // Count, then the announcement (the third site still open, no relay yet on the last one),
    // then the third site is closed.
    EXPECT_EQ(events, (std::vector<std::string>{"Count 1", "Count 2", "AllBuilt relays on last:0"}));
    // The relay is there now but was not during the announcement, so the handler subscribes to the
    // last site only after its listeners have run.
    EXPECT_EQ(SiteAt(1)->OnUpgrading.Count(), 1u);
    EXPECT_FALSE(SiteAt(0)->Deactivated());
    EXPECT_FALSE(SiteAt(1)->Deactivated());
    EXPECT_TRUE(SiteAt(2)->Deactivated());
    EXPECT_EQ(handler->CurrentConstructionsCount(), 2);

    SiteAt(2)->Activate(ConstructionType::First);  // its type choice is closed
    // Two seconds outlast the 1.5 s build, so a build that had wrongly begun would show as
    // activated.
    TickSeconds(2.0);
    EXPECT_FALSE(SiteAt(2)->Activated());
}

TEST_F(ConstructionsHandlerZoneTest, ASiteStillBuildingWhenTheAllowanceIsReachedFinishesUncounted) {
    MakeZone(2, 1);
    SiteAt(0)->Activate(ConstructionType::First);
    // 32 frames of 1/64 s are half a second. The first site finishes 96 frames after its start,
    // when the second has run only 64 of its own 96.
    Tick(32);
    SiteAt(1)->Activate(ConstructionType::Second);  // chosen half a second later
    TickSeconds(1.0);
    ASSERT_TRUE(SiteAt(0)->Activated());
    EXPECT_TRUE(SiteAt(1)->Deactivated());
    TickSeconds(0.5);
    // Deactivation does not stop a build under way: the last 32 frames complete it, so the site
    // ends up both deactivated and activated.
    EXPECT_TRUE(SiteAt(1)->Activated());
    EXPECT_EQ(events, (std::vector<std::string>{"Count 1", "AllBuilt relays on last:0"}));
    EXPECT_EQ(handler->CurrentConstructionsCount(), 1);
    EXPECT_EQ(SiteAt(1)->OnUpgrading.Count(), 0u);  // no relay for it
}

TEST_F(ConstructionsHandlerZoneTest, EveryUpgradeStartIsRelayedOnceAndNoneAfterTheZoneEnds) {
    MakeZone(2, 2);
    Build(sites[0]);
    Build(sites[1]);
    // Drops the two counts and the announcement left by the builds, so only upgrade events are
    // compared from here on.
    events.clear();
    SiteAt(0)->Upgrade();
    EXPECT_EQ(events, std::vector<std::string>{"Upgrading"});  // at the start, not the end
    TickSeconds(1.5);
    EXPECT_EQ(events.size(), 1u);
    SiteAt(1)->Upgrade();
    // The second upgrade of this site, to its third and last level. With one start on the other
    // site the total goes from 1 to 3.
    SiteAt(0)->Upgrade();
    EXPECT_EQ(events.size(), 3u);
    TickSeconds(1.5);

    handler->DeactivateAllConstructions();
    EXPECT_TRUE(zone->Constructions.empty());  // the zone's own list
    EXPECT_TRUE(SiteAt(0)->Deactivated() && SiteAt(1)->Deactivated());
    EXPECT_EQ(SiteAt(0)->OnUpgrading.Count(), 0u);
    EXPECT_EQ(SiteAt(1)->OnUpgrading.Count(), 0u);
}

TEST_F(ConstructionsHandlerZoneTest, SetupForTheNextZoneStartsTheCountAfresh) {
    // With an allowance of 1 the first build already uses it up, so a count carried over would
    // show in the next zone.
    MakeZone(2, 1);
    Build(sites[0]);
    handler->DeactivateAllConstructions();
    Zone* next = scene.CreateObject("Next Zone")->AddComponent<Zone>();
    Site a = MakeSite({LevelPlan{}, LevelPlan{5}}, Vec3(0, 0, 20));
    Site b = MakeSite({LevelPlan{}, LevelPlan{5}}, Vec3(4, 0, 20));
    next->Constructions = {Platform::Ref<Construction>(a.site), Platform::Ref<Construction>(b.site)};
    events.clear();
    handler->Setup(next->Constructions, 2, *next);
    Tick();
    Build(a);
    EXPECT_EQ(events, std::vector<std::string>{"Count 1"});
    Build(b);
    // Checks only that the text begins with AllBuilt, because its tail depends on the sites of the
    // first zone.
    EXPECT_EQ(events.back().rfind("AllBuilt", 0), 0u);
    // The allowance equals the number of sites, so none is left over to be closed.
    EXPECT_FALSE(a.site->Deactivated() || b.site->Deactivated());
    EXPECT_EQ(handler->CurrentConstructionsCount(), 2);
}

}  // namespace
