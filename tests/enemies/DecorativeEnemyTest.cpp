/*
 * Drives a decorative crowd from its creation to the end of its run: figures are scattered around
 * a handler, grow to full size, and run the legs of a path once the finish is entered. MakeCrowd
 * sets up the handler, finish, soldier and path points, then ticks twice so that the figures exist
 * before a test looks at them. Tests enter the finish by a direct call, step time with RunSeconds
 * and compare positions with those noted at the start. The last part loads whole levels and checks
 * that their crowd is made and listens to the finish.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <memory>
#include <string>
#include <vector>

#include "enemies/DecorativeEnemy.h"
#include "enemies/DecorativeEnemyHandler.h"
#include "combat/FinishTrigger.h"
#include "platform/RunState.h"
#include "platform/Animator.h"
#include "platform/Collider.h"
#include "platform/Math.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using namespace Gameplay;
using Platform::Ref;
using Platform::SceneObject;
using Platform::Vec3;

constexpr float FRAME = 0.02f;

/// A figure at scale 0.2 with its animator.
class FigureTemplate : public Platform::ObjectTemplate {
public:
    SceneObject* Build(Platform::Scene& scene, SceneObject* parent) const override {
        SceneObject* o = scene.CreateObject("Figure", parent);
        // The growth test measures from this scale up to 1, so it has to stay below full size.
        o->SetLocalScale(Vec3(0.2f));
        o->AddComponent<DecorativeEnemy>()->SetAnimator(o->AddComponent<Platform::Animator>());
        return o;
    }
    const std::string& Source() const override { return source; }

private:
    std::string source = "test figure";
};

/// The finish with its entry callable from tests.
class TestFinishTrigger : public FinishTrigger {
public:
    // Calls the handler directly, so a test picks the exact moment of entry and needs no physics
    // contact.
    void Enter(Platform::Collider& other) { OnTriggerEnter(other); }
};

struct CrowdPlan {
    int count = 3;
    float multiply = 1.0f;
    float speed = 2.0f;
    // Two legs of 4 m, first along +z and then along +x. At 2 m/s each takes 2 s, and the timings
    // in the tests below rest on this 4 s run.
    std::vector<Vec3> path = {Vec3(0.0f), Vec3(0.0f, 0.0f, 4.0f), Vec3(4.0f, 0.0f, 4.0f)};
};

class DecorativeEnemyTest : public ::testing::Test {
protected:
    // Resetting before and after each test keeps state held in statics from passing between tests
    // in one process.
    DecorativeEnemyTest() : services(Platform::Services::InstallForTests()) { Platform::RunStatics::ResetAll(); }
    ~DecorativeEnemyTest() override { Platform::RunStatics::ResetAll(); }

    // All setters have to come before the first tick, because the handler makes its crowd in that
    // frame from the values it holds by then.
    DecorativeEnemyHandler* MakeCrowd(const CrowdPlan& plan) {
        SceneObject* root = scene.CreateObject("Crowd");
        // Well away from the path points, so a figure that ran to the points themselves, and not
        // by the offsets between them, would end in the wrong place.
        root->SetPosition(Vec3(10.0f, 1.0f, -3.0f));
        finish = scene.CreateObject("Finish")->AddComponent<TestFinishTrigger>();
        soldier = scene.CreateObject("Soldier");
        soldier->SetTag("Player");
        soldierCollider = soldier->AddComponent<Platform::SphereCollider>();
        std::vector<Ref<SceneObject>> points;
        for (std::size_t i = 0; i < plan.path.size(); ++i) {
            // The index in the name lets a test find a single point later, to move or destroy it.
            SceneObject* p = scene.CreateObject("Point " + std::to_string(i));
            p->SetPosition(plan.path[i]);
            points.emplace_back(p);
        }
        handler = root->AddComponent<DecorativeEnemyHandler>();
        handler->SetDecorativeEnemiesContainer(scene.CreateObject("Figures", root));
        handler->SetDecorativeEnemyTemplate(std::make_shared<FigureTemplate>());
        handler->SetTrigger(finish);
        handler->SetSpeed(plan.speed);
        handler->SetEnemiesCount(plan.count);
        handler->SetSpawnAreaSizeMultiply(plan.multiply);
        handler->SetPathPoints(points);
        scene.Tick(FRAME);  // the handler's first frame makes the crowd
        scene.Tick(FRAME);  // the figures' own first frame
        return handler;
    }

    void RunSeconds(float seconds) {
        // Adding a half rounds to the nearest frame, so 1.1 s gives 55 ticks even if the float
        // division lands just under 55.
        const int frames = static_cast<int>(seconds / FRAME + 0.5f);
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    // Keeps the handler's order, so an index means the same figure throughout a test. The entry of
    // a destroyed figure comes out null, and Positions and Moving would dereference it, so call
    // those only while the figures concerned are alive.
    std::vector<DecorativeEnemy*> Figures() const {
        std::vector<DecorativeEnemy*> out;
        for (const auto& f : handler->DecorativeEnemies()) out.push_back(f.Get());
        return out;
    }
    std::vector<Vec3> Positions() const {
        std::vector<Vec3> out;
        for (DecorativeEnemy* f : Figures()) out.push_back(f->Object().Position());
        return out;
    }
    static bool Moving(const DecorativeEnemy* f) {
        return f->Object().GetComponent<Platform::Animator>()->GetBool("Movement");
    }

    Platform::Services::TestSet services;
    Platform::Scene scene;
    // This pointer and the three below are null until MakeCrowd has run, so a test calls that
    // first.
    DecorativeEnemyHandler* handler = nullptr;
    TestFinishTrigger* finish = nullptr;
    SceneObject* soldier = nullptr;
    Platform::SphereCollider* soldierCollider = nullptr;
};

TEST_F(DecorativeEnemyTest, TenFiguresWithMultiplierHalfLieWithinFiveMetresAtTheHandlersHeight) {
    CrowdPlan plan;
    plan.count = 10;
    plan.multiply = 0.5f;
    MakeCrowd(plan);
    ASSERT_EQ(Figures().size(), 10u);
    const Vec3 centre = handler->Object().Position();
    float farthest = 0.0f;
    for (const Vec3& p : Positions()) {
        EXPECT_LE(Platform::Math::GroundDistance(p, centre), 5.0f + 1e-4f);
        // Ground distance leaves height out, so the height is checked on its own.
        EXPECT_FLOAT_EQ(p.y, centre.y);
        farthest = std::max(farthest, Platform::Math::GroundDistance(p, centre));
    }
    EXPECT_GT(farthest, 1.0f);  // scattered, not piled on the handler
    for (DecorativeEnemy* f : Figures()) {
        EXPECT_EQ(f->Speed(), plan.speed);
        EXPECT_EQ(f->Object().Parent(), scene.Find("Crowd/Figures"));
    }
}

TEST_F(DecorativeEnemyTest, FiguresGrowToFullSizeOverTwoSeconds) {
    MakeCrowd(CrowdPlan{});
    RunSeconds(1.0f);
    // About halfway through the growth only the bounds are checked, which leaves the shape of the
    // curve open.
    const float half = Figures()[0]->Object().LocalScale().x;
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 1.0f);
    // Brings the total to 2.1 s, just past the end of the growth.
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(Figures()[0]->Object().LocalScale().x, 1.0f);
}

TEST_F(DecorativeEnemyTest, TheCrowdRunsThePathsLegsFromWhereEachFigureStands) {
    MakeCrowd(CrowdPlan{});
    const std::vector<Vec3> start = Positions();
    RunSeconds(1.0f);
    EXPECT_EQ(Positions(), start);  // standing until the finish
    EXPECT_FALSE(Moving(Figures()[0]));

    finish->Enter(*soldierCollider);
    // No tick lies between the entry and this check, so the run has to start inside the finish
    // event itself.
    EXPECT_TRUE(Moving(Figures()[0]));
    RunSeconds(1.0f);  // half the first leg (4 m at 2 m/s)
    // The tolerance is slightly more than the 0.04 m a figure covers in one frame.
    EXPECT_NEAR(Positions()[0].z, start[0].z + 2.0f, 0.05f);
    EXPECT_NEAR(Positions()[0].x, start[0].x, 1e-4f);
    // Now 3.5 s into the 4 s run; the 0.6 s that follow carry it past the end.
    RunSeconds(2.5f);  // the first leg and most of the second
    EXPECT_TRUE(Moving(Figures()[0]));
    RunSeconds(0.6f);
    const std::vector<Vec3> end = Positions();
    for (std::size_t i = 0; i < end.size(); ++i) {
        // Both legs together add (4, 0, 4) to each figure's own start. The tolerance is far below
        // one frame's step, so overshooting the end of a leg would fail here.
        EXPECT_NEAR(end[i].x, start[i].x + 4.0f, 1e-3f);
        EXPECT_NEAR(end[i].z, start[i].z + 4.0f, 1e-3f);
        EXPECT_FALSE(Moving(Figures()[i]));
    }
    // Turned toward the second leg, along +x.
    EXPECT_NEAR(Platform::Math::Heading(Figures()[0]->Object().Forward()), 90.0f, 0.5f);
    RunSeconds(2.0f);
    EXPECT_EQ(Positions(), end);  // they stay where the last leg ended
}

TEST_F(DecorativeEnemyTest, ASecondFinishEntryDoesNotRestartTheRun) {
    MakeCrowd(CrowdPlan{});
    const std::vector<Vec3> start = Positions();
    finish->Enter(*soldierCollider);
    RunSeconds(1.0f);
    finish->Enter(*soldierCollider);
    // A restart after 1 s would begin 2 m into the first leg and end at +6 along z instead of +4.
    // These 5 s are long enough for such a run to finish and show.
    RunSeconds(5.0f);
    for (std::size_t i = 0; i < start.size(); ++i)  // one run's legs, not a second run's on top
        EXPECT_NEAR(Platform::Math::Distance(Positions()[i], start[i] + Vec3(4.0f, 0.0f, 4.0f)), 0.0f, 1e-3f);
    // The crowd has dropped its subscription, so a later entry finds no listener to call.
    EXPECT_EQ(finish->OnEnter.Count(), 0u);
}

struct ShortPathCase {
    const char* name;
    std::vector<Vec3> path;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const ShortPathCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the existing fixture, so the cases can use MakeCrowd and its helpers.
class ShortPathTest : public DecorativeEnemyTest, public ::testing::WithParamInterface<ShortPathCase> {};

TEST_P(ShortPathTest, MovementSwitchesOnAndOffAndNobodyMoves) {
    CrowdPlan plan;
    plan.path = GetParam().path;
    MakeCrowd(plan);
    const std::vector<Vec3> start = Positions();
    finish->Enter(*soldierCollider);
    // Fewer than two points give no leg, so the run is already over when Enter returns, without a
    // tick in between.
    for (DecorativeEnemy* f : Figures()) {
        EXPECT_FALSE(Moving(f));
        EXPECT_FALSE(f->Running());
    }
    RunSeconds(1.0f);
    EXPECT_EQ(Positions(), start);
}

// The case names become part of the test names, so they have to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Decorative, ShortPathTest,
                         ::testing::Values(ShortPathCase{"OnePoint", {Vec3(3.0f, 0.0f, 3.0f)}},
                                           ShortPathCase{"NoPoints", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DecorativeEnemyTest, APointMovedDuringTheRunChangesOnlyTheLaterLegs) {
    MakeCrowd(CrowdPlan{});
    const Vec3 start = Positions()[0];
    finish->Enter(*soldierCollider);
    RunSeconds(1.0f);
    scene.Find("Point 1")->SetPosition(Vec3(0.0f, 0.0f, 6.0f));  // the second leg becomes (4, 0, -2)
    RunSeconds(4.1f);  // the first leg was read before the move, the second after it
    // The legs (0, 0, 4) and (4, 0, -2) add up to (4, 0, 2). The new second leg is about 4.47 m
    // long and takes about 2.24 s, so the run is over after about 4.24 s of the 5.1 s stepped.
    EXPECT_NEAR(Positions()[0].x, start.x + 4.0f, 1e-3f);
    EXPECT_NEAR(Positions()[0].z, start.z + 2.0f, 1e-3f);
}

TEST_F(DecorativeEnemyTest, NoFiguresMeansNothingRuns) {
    CrowdPlan none;
    none.count = 0;
    MakeCrowd(none);
    EXPECT_TRUE(Figures().empty());
    // Entering the finish with an empty crowd must neither fail nor make figures late.
    finish->Enter(*soldierCollider);
    RunSeconds(0.5f);
    EXPECT_EQ(scene.Find("Crowd/Figures")->Children().size(), 0u);
}

TEST_F(DecorativeEnemyTest, AGoneFigureIsSkippedAndAGonePointEndsTheRunThere) {
    MakeCrowd(CrowdPlan{});
    // Figure 1 is followed because figure 0 is destroyed next; a gone figure keeps its place in
    // the list, so the index stays right.
    const Vec3 start = Positions()[1];
    scene.Destroy(&Figures()[0]->Object());
    scene.Destroy(scene.Find("Point 2"));
    scene.Tick(FRAME);
    finish->Enter(*soldierCollider);
    RunSeconds(5.0f);
    const auto& figures = handler->DecorativeEnemies();
    EXPECT_FALSE(figures[0]);
    ASSERT_TRUE(figures[1]);
    EXPECT_FALSE(figures[1]->Running());
    EXPECT_FALSE(Moving(figures[1].Get()));
    // With the third point gone there is no second leg, so the figure stops after the first, 4 m
    // along z.
    EXPECT_NEAR(Platform::Math::Distance(figures[1]->Object().Position(), start + Vec3(0.0f, 0.0f, 4.0f)), 0.0f, 1e-3f);
}

}  // namespace

#include <filesystem>

#include "flow/GameTypes.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"
#include "platform/TypeRegistry.h"

namespace {

// The parameter is the path of a level file below DATA_DIR.
class CrowdDataTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CrowdDataTest, TheLevelsCrowdListensToItsOwnFinish) {
    Platform::Services::InstallForTests();
    // Done at the start as well as at the end, because a failing ASSERT returns before the last
    // line is reached.
    Platform::RunStatics::ResetAll();
    Platform::TypeRegistry registry;
    Platform::RegisterPlatformTypes(registry);
    Gameplay::RegisterGameTypes(registry);
    Platform::DataLoader loader(registry);
    std::vector<Platform::DataFault> faults;
    const auto level = loader.LoadTemplate(std::filesystem::path(DATA_DIR) / GetParam(), faults);
    // The level can be null with no fault listed, so front() is guarded in the message.
    ASSERT_TRUE(level && faults.empty()) << (faults.empty() ? "" : faults.front().Line());
    Platform::Scene scene;
    SceneObject* root = scene.Instantiate(*level);
    // The crowd is made in the handler's first frame, so the checks below need this tick.
    scene.Tick(0.02f);
    auto* crowd = root->Find("Crowd")->GetComponent<Gameplay::DecorativeEnemyHandler>();
    ASSERT_NE(crowd, nullptr);
    EXPECT_EQ(crowd->DecorativeEnemies().size(), 8u);
    // Only the crowd listens this early (the level waits for its last zone).
    EXPECT_EQ(root->Find("Finish")->GetComponent<Gameplay::FinishTrigger>()->OnEnter.Count(), 1u);
    Platform::RunStatics::ResetAll();
}

INSTANTIATE_TEST_SUITE_P(Decorative, CrowdDataTest, ::testing::Values("levels/one_zone.json", "levels/two_zones.json"));

}  // namespace
