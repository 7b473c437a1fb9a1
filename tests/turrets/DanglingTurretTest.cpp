// A turret's target is destroyed at every point of its life, and the site itself while its build
// step runs (its routine, effect and model tweens): every call on the site afterwards stays safe.
// Run under the sanitizers (make test-sanitize) a dangling use is a report.
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "TurretFixture.h"
#include "platform/Ref.h"

using namespace TurretTest;

namespace {

enum class Moment { BeforeItsFirstFrame, AtTheEndOfAFrame, AfterADelay, DuringAnUpgrade, InsideTheUpgradeEvent };

struct Case {
    const char* name;
    Moment moment;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class DanglingTargetTest : public TurretTestBase, public ::testing::TestWithParam<Case> {
protected:
    // What the level, the items and the handler ask of a site.
    void UseTheSite(Construction& site) {
        site.Target();
        site.GetAvailableUpgrades();
        site.GetUpgradePrice();
        site.Upgrade();
        site.Activate(ConstructionType::Second);
        Tick(2);
    }
};

TEST_P(DanglingTargetTest, AGoneTargetIsNoTargetAndTheTurretGoesOn) {
    Site s = MakeSite({LevelPlan{0, 10, 1, 720, 4}, LevelPlan{5}, LevelPlan{9}});
    SceneObject* enemy = MakeEnemy(Vec3(0, 0, 5));
    const Platform::Ref<SceneObject> held(enemy);
    switch (GetParam().moment) {
        case Moment::BeforeItsFirstFrame:
            scene.Destroy(enemy);
            Build(s);
            break;
        case Moment::AtTheEndOfAFrame:
            Tick();
            Build(s);
            Tick();
            ASSERT_EQ(s.site->Target(), enemy);
            scene.Destroy(enemy);
            Tick();
            break;
        case Moment::AfterADelay:
            Tick();
            Build(s);
            scene.Destroy(enemy, 0.3f);
            TickSeconds(1.0);
            break;
        case Moment::DuringAnUpgrade:
            Tick();
            Build(s);
            Tick();
            s.site->Upgrade();
            Tick();
            scene.Destroy(enemy);
            TickSeconds(Construction::BUILD_SECONDS + 0.1);
            break;
        case Moment::InsideTheUpgradeEvent:
            Tick();
            Build(s);
            Tick();
            s.site->OnUpgradeCompleted.Add(Platform::Delegate<>::FromFunction([&] {
                if (SceneObject* e = held.Get()) scene.Destroy(e);
            }));
            s.site->Upgrade();
            TickSeconds(Construction::BUILD_SECONDS + 0.1);
            break;
    }
    EXPECT_FALSE(held);
    EXPECT_EQ(s.site->Target(), nullptr);
    UseTheSite(*s.site);
    // A new enemy is taken as the next target once the upgrade asked above is done.
    SceneObject* next = MakeEnemy(Vec3(2, 0, 4));
    TickSeconds(Construction::BUILD_SECONDS + 0.6);
    EXPECT_EQ(s.site->Target(), next);
}

INSTANTIATE_TEST_SUITE_P(Moments, DanglingTargetTest,
                         ::testing::Values(Case{"BeforeItsFirstFrame", Moment::BeforeItsFirstFrame},
                                           Case{"AtTheEndOfAFrame", Moment::AtTheEndOfAFrame},
                                           Case{"AfterADelay", Moment::AfterADelay},
                                           Case{"DuringAnUpgrade", Moment::DuringAnUpgrade},
                                           Case{"InsideTheUpgradeEvent", Moment::InsideTheUpgradeEvent}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

class DanglingSiteTest : public TurretTestBase, public ::testing::Test {};

// The zone goes while a site builds: its routine, effect and tweens end with it, the handle
// reads empty and the frames after run clean.
TEST_F(DanglingSiteTest, ASiteDestroyedWhileItBuildsTakesItsRoutineAndTweensWithIt) {
    for (const double at : {0.0, 0.4, 1.0, 1.49}) {
        SCOPED_TRACE(at);
        Site s = MakeSite();
        const Platform::Ref<Construction> held(s.site);
        MakeEnemy(Vec3(0, 0, 5));
        Tick();
        s.site->Activate(ConstructionType::First);
        TickSeconds(at);
        scene.Destroy(&s.site->Object());
        Tick();
        EXPECT_FALSE(held);
        TickSeconds(Construction::BUILD_SECONDS + 1.0);
    }
}

// Inside the site's own event: the first build's finish destroys the site.
TEST_F(DanglingSiteTest, ASiteDestroyedInsideItsOwnActivatedEventIsGoneAtTheEndOfTheFrame) {
    Site s = MakeSite();
    const Platform::Ref<Construction> held(s.site);
    s.site->OnActivated.Add(Platform::Delegate<Construction*>::FromFunction([&](Construction* c) {
        if (c) scene.Destroy(&c->Object());
    }));
    Tick();
    Build(s);
    Tick();
    EXPECT_FALSE(held);
    TickSeconds(2.0);
}

}  // namespace
