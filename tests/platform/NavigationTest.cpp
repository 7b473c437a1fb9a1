/*
 * Builds navigation meshes from colliders in a scene and walks agents over them. The surface
 * collects the shapes under navigation sources and hands its mesh to the scene's navigation, where
 * enabled agents join a shared crowd that moves their objects on each tick. Adding or changing
 * colliders therefore has no effect until BuildNavMesh is called. The tests first check the mesh,
 * then single walks, then how agents join and leave, large crowds and plain path queries. Expected
 * times and distances follow from speed, acceleration and frame time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/NavAgent.h"
#include "platform/Navigation.h"
#include "platform/NavigationSource.h"
#include "platform/NavigationSurface.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A flat 40 x 40 m level: the ground's top is at y = 0; walls go under "Level" as well.
class NavigationTest : public ::testing::Test {
public:
    void SetUp() override {
        // Each test starts with its own set of services, so nothing set by an earlier test carries
        // over.
        Services::InstallForTests();
        MakeLevel();
    }

    // Surface and source sit on the same object, and boxes added under it become part of the
    // source. No mesh is built here: each test first adds what it needs and then builds.
    void MakeLevel() {
        level = scene.CreateObject("Level");
        surface = level->AddComponent<NavigationSurface>();
        level->AddComponent<NavigationSource>();
        AddBox(level, "Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
    }

    // Destroys everything and starts again from the bare ground, for the next case of a table.
    void ResetLevel() {
        // The tick lets the scene finish the destruction before the new level is made. Until
        // MakeLevel returns, `level` and `surface` still point to the old objects.
        for (SceneObject* root : scene.Roots()) scene.Destroy(root);
        scene.Tick(DT);
        MakeLevel();
    }

    // The parent decides whether the box counts for the mesh: under `level` it belongs to the
    // source, with a null parent it is a root outside it. The position is the centre, so a box 3 m
    // tall stands on the ground at y = 1.5.
    SceneObject* AddBox(SceneObject* parent, const std::string& name, const Vec3& position, const Vec3& size) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }

    // A wall across the straight line from z = -8 to z = +8.
    SceneObject* AddCrossWall() { return AddBox(level, "Wall", {0.0f, 1.5f, 0.0f}, {12.0f, 3.0f, 1.0f}); }

    // The agent is a root object and not part of the level, so it adds nothing to the mesh. The
    // default speed and acceleration are the 3.5 and 8 used in the bounds of several tests.
    NavAgent* AddAgent(const Vec3& position, float speed = 3.5f, float acceleration = 8.0f) {
        SceneObject* o = scene.CreateObject("Agent");
        o->SetPosition(position);
        auto* agent = o->AddComponent<NavAgent>();
        agent->SetSpeed(speed);
        agent->SetAcceleration(acceleration);
        return agent;
    }

    // Ticks up to `seconds`, calling `each` after every frame; stops early when `each` says so.
    void Run(float seconds, const std::function<bool()>& each = [] { return false; }) {
        // Counts whole frames rather than adding up time, so 0.5 s is exactly 30 ticks and Run(DT)
        // exactly one.
        for (int frames = static_cast<int>(std::lround(seconds / DT)); frames > 0; --frames) {
            scene.Tick(DT);
            // Asked after the tick, so the callback sees the positions that frame produced.
            if (each()) return;
        }
    }

    static float Speed(const NavAgent& agent) { return glm::length(agent.Velocity()); }

    // Public like the helpers, because the functions in the case tables work on a NavigationTest
    // from outside the class.
    Scene scene;
    SceneObject* level = nullptr;
    NavigationSurface* surface = nullptr;
};

// --- the mesh ---

struct CarveCase {
    std::string what;
    std::function<void(NavigationTest&, SceneObject* level)> add;
    // Its height is that of the surface expected there: 0.2 on the low step, 0 on the ground.
    Vec3 probe;
    bool carved;  // the nearest mesh point is away from the probe
};

TEST_F(NavigationTest, SolidSourcesCarveAndOthersDoNot) {
    const std::vector<CarveCase> cases = {
        {"open ground is walkable", [](NavigationTest&, SceneObject*) {}, {5, 0, 5}, false},
        {"a tall wall is an obstacle", [](NavigationTest& t, SceneObject* l) { t.AddBox(l, "W", {5, 1.5f, 5}, {2, 3, 2}); },
         {5, 0, 5}, true},
        {"a low step stays walkable", [](NavigationTest& t, SceneObject* l) { t.AddBox(l, "S", {5, 0.1f, 5}, {4, 0.2f, 4}); },
         {5, 0.2f, 5}, false},
        {"a trigger is no obstacle",
         [](NavigationTest& t, SceneObject* l) { t.AddBox(l, "T", {5, 1.5f, 5}, {2, 3, 2})->GetComponent<BoxCollider>()->SetIsTrigger(true); },
         {5, 0, 5}, false},
        {"an inactive wall is no obstacle",
         [](NavigationTest& t, SceneObject* l) { t.AddBox(l, "I", {5, 1.5f, 5}, {2, 3, 2})->SetActive(false); },
         {5, 0, 5}, false},
        {"a wall outside every source is no obstacle",
         [](NavigationTest& t, SceneObject*) { t.AddBox(nullptr, "Out", {5, 1.5f, 5}, {2, 3, 2}); }, {5, 0, 5}, false},
        {"a capsule pillar is an obstacle",
         [](NavigationTest& t, SceneObject* l) {
             SceneObject* o = t.scene.CreateObject("C", l);
             o->SetPosition({5, 1.5f, 5});
             auto* c = o->AddComponent<CapsuleCollider>();
             // With a height of 3 and its centre at y = 1.5 the capsule reaches from the ground to
             // y = 3.
             c->SetRadius(1.0f);
             c->SetHeight(3.0f);
         },
         {5, 0, 5}, true},
        {"a sphere resting on the ground is an obstacle",
         [](NavigationTest& t, SceneObject* l) {
             SceneObject* o = t.scene.CreateObject("S", l);
             o->SetPosition({5, 1.0f, 5});
             // The radius of 1.2 around y = 1 sinks the sphere 0.2 m into the ground, so it
             // touches more than a single point.
             o->AddComponent<SphereCollider>()->SetRadius(1.2f);
         },
         {5, 0, 5}, true},
        {"a rotated wall carves its rotated footprint",
         [](NavigationTest& t, SceneObject* l) {
             // The yaw of 45 degrees turns the wall's length towards (1, 0, -1). The probe lies
             // 3.54 m out in that direction, within the half length of 4 m; an unrotated footprint
             // would end 0.5 m from the centre line and miss it.
             t.AddBox(l, "R", {5, 1.5f, 5}, {8, 3, 1})->SetEulerAngles({0, 45, 0});
         },
         {5 + 2.5f, 0, 5 - 2.5f}, true},  // along its length, off its axis-aligned box

    };
    for (const CarveCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLevel();
        // The obstacle has to be there before the build, which reads the colliders as they are at
        // that moment.
        c.add(*this, level);
        surface->BuildNavMesh();
        ASSERT_TRUE(scene.Navigation().HasMesh());
        Vec3 nearest;
        // The query must succeed for carved probes too: it then answers with the nearest ground
        // beside the obstacle, and the distance to it tells the two results apart.
        ASSERT_TRUE(scene.Navigation().SamplePosition(c.probe, nearest));
        const float away = Math::GroundDistance(nearest, c.probe);
        // A carved probe lies well inside its obstacle, so the mesh starts more than 0.5 m away;
        // on open ground the answer is the probe itself, to within 5 cm.
        if (c.carved) EXPECT_GT(away, 0.5f);
        else EXPECT_LT(away, 0.05f);
        // Beside an obstacle the nearest point is on the ground at y = 0, otherwise at the height
        // of the probe.
        EXPECT_LT(std::fabs(nearest.y - (c.carved ? 0.0f : c.probe.y)), 0.15f) << "height from the mesh " << nearest.y;
    }
}

TEST_F(NavigationTest, NoSourceGeometryMeansNoMeshAndAgentsStand) {
    // The ground's collider is still there, but with its source off the surface finds no geometry.
    level->GetComponent<NavigationSource>()->SetEnabled(false);
    NavAgent* agent = AddAgent({0, 0, 0});
    surface->BuildNavMesh();
    EXPECT_FALSE(scene.Navigation().HasMesh());
    EXPECT_FALSE(agent->SetDestination({5, 0, 5}));
    Run(0.5f);
    // Compared exactly: without a mesh an agent must not move its object at all, not even to
    // correct its height.
    EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, 0));
}

// Sizes come from the level's data and may be of any magnitude: the build turns them into cell
// counts without overflowing an int. Too wide a level gets no mesh; for absurd agents either
// answer will do, as long as the build comes back.
TEST_F(NavigationTest, AbsurdAuthoredSizesNeverOverflowTheCellCounts) {
    struct Case {
        const char* what;
        float agentHeight, agentRadius, maxClimb, groundWidth;
        int mesh;  // 1 a mesh, 0 none, -1 either
    };
    // Divided by any sensible cell size this is far beyond the range of an int, so a plain
    // conversion would overflow.
    const float huge = 1e30f;
    const Case cases[] = {
        {"sensible", 2.0f, 0.5f, 0.4f, 40.0f, 1},
        {"a giant agent", huge, 0.5f, 0.4f, 40.0f, -1},
        {"a wide agent", 2.0f, huge, 0.4f, 40.0f, -1},
        {"a climber of anything", 2.0f, 0.5f, huge, 40.0f, -1},
        {"a ground too wide for the grid", 2.0f, 0.5f, 0.4f, huge, 0},
        // 2100 x 2100 cells of 0.25 m: past the stated 2048 x 2048, refused before Recast runs.
        {"a ground past the stated cell count", 2.0f, 0.5f, 0.4f, 2100 * 0.25f, 0},
    };
    for (const Case& c : cases) {
        ResetLevel();
        // Resizes the existing ground and leaves the agent's settings to the surface, so that each
        // row changes one size only.
        level->Find("Ground")->GetComponent<BoxCollider>()->SetSize({c.groundWidth, 1.0f, c.groundWidth});
        surface->SetAgentHeight(c.agentHeight);
        surface->SetAgentRadius(c.agentRadius);
        surface->SetMaxClimb(c.maxClimb);
        surface->BuildNavMesh();
        // For -1 there is nothing to compare: the case passes because the build has returned.
        if (c.mesh >= 0) {
            EXPECT_EQ(scene.Navigation().HasMesh(), c.mesh == 1) << c.what;
        }
    }
}

TEST_F(NavigationTest, MeshGoesWithTheSurfaceThatBuiltIt) {
    SceneObject* other = scene.CreateObject("Other");
    auto* otherSurface = other->AddComponent<NavigationSurface>();
    other->AddComponent<NavigationSource>();
    // A second ground 100 m away, so a query shows by its place which of the two meshes is in use.
    AddBox(other, "Ground", {100, -0.5f, 0}, {10, 1, 10});
    surface->BuildNavMesh();
    otherSurface->BuildNavMesh();  // the last build wins
    Vec3 p;
    // The new mesh replaces the old one and is not added to it, and the query does not reach as
    // far as the other ground.
    EXPECT_FALSE(scene.Navigation().SamplePosition({0, 0, 0}, p));
    EXPECT_TRUE(scene.Navigation().SamplePosition({100, 0, 0}, p));
    // The first surface's mesh was already replaced, so switching that surface off must not remove
    // the mesh of the other.
    surface->Object().SetActive(false);  // not the owner: nothing happens
    EXPECT_TRUE(scene.Navigation().HasMesh());
    scene.Destroy(other);
    scene.Tick(DT);
    // The mesh goes with its owner; the first surface does not step in with its earlier one.
    EXPECT_FALSE(scene.Navigation().HasMesh());
}

// --- walking ---

struct ObstacleCase {
    std::string what;
    std::function<void(NavigationTest&, SceneObject* level)> add;
    // Tests the agent's centre against the solid shape alone, without adding the agent's radius,
    // so a hit means it really walked through.
    std::function<bool(const Vec3&)> insideFootprint;
};

TEST_F(NavigationTest, AgentWalksAroundObstaclesToItsDestination) {
    const std::vector<ObstacleCase> cases = {
        {"wall", [](NavigationTest& t, SceneObject*) { t.AddCrossWall(); },
         [](const Vec3& p) { return std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f; }},
        {"rotated wall",
         [](NavigationTest& t, SceneObject* l) { t.AddBox(l, "R", {0, 1.5f, 0}, {12, 3, 1})->SetEulerAngles({0, 30, 0}); },
         [](const Vec3& p) {
             // Turns the point back by the wall's yaw, after which the wall lies along x again and
             // two plain range checks are enough.
             const Quat inv = glm::inverse(Math::FromEuler({0, 30, 0}));
             const Vec3 local = inv * p;
             return std::fabs(local.x) < 6.0f && std::fabs(local.z) < 0.5f;
         }},
        {"capsule pillar",
         [](NavigationTest& t, SceneObject* l) {
             SceneObject* o = t.scene.CreateObject("C", l);
             o->SetPosition({0, 1.5f, 0});
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetRadius(2.0f);
             c->SetHeight(3.0f);
         },
         [](const Vec3& p) { return Math::GroundDistance(p, Vec3(0.0f)) < 2.0f; }},
    };
    for (const ObstacleCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLevel();
        c.add(*this, level);
        surface->BuildNavMesh();
        // The start is 0.3 m off the middle, which makes the two ways round the straight wall
        // unequal: its end at x = 6 is nearer than the one at x = -6.
        NavAgent* agent = AddAgent({0.3f, 0, -8});
        ASSERT_TRUE(agent->SetDestination({0.3f, 0, 8}));
        EXPECT_TRUE(agent->HasPath());
        bool crossed = false;
        // Gathers crossings over every frame, since the final position alone would not show a walk
        // through the wall. It ends early once the agent is both near the goal and almost still.
        Run(20.0f, [&] {
            crossed = crossed || c.insideFootprint(agent->Object().Position());
            return Math::GroundDistance(agent->Object().Position(), {0.3f, 0, 8}) < 0.05f && Speed(*agent) < 0.01f;
        });
        EXPECT_FALSE(crossed);
        EXPECT_LT(Math::GroundDistance(agent->Object().Position(), {0.3f, 0, 8}), 0.1f);
        EXPECT_NEAR(agent->Object().Position().y, 0.0f, 0.15f);
        EXPECT_LT(agent->RemainingDistance(), 0.1f);
    }
}

TEST_F(NavigationTest, AgentTurnsTowardItsVelocityAtItsAngularSpeed) {
    surface->BuildNavMesh();
    NavAgent* agent = AddAgent({0, 0, -8});
    // 90 degrees a second are 1.5 degrees a frame, and the half turn needed here takes about 2 of
    // the 4 seconds.
    agent->SetAngularSpeed(90.0f);
    agent->Object().SetEulerAngles({0, 180, 0});  // facing away from the destination
    agent->SetDestination({0, 0, 8});
    float heading = 180.0f, largestStep = 0.0f;
    Run(4.0f, [&] {
        const float now = Math::Heading(agent->Object().Forward());
        // The difference is taken the short way round, so a step from 180 to -179 counts as 1
        // degree and not 359.
        largestStep = std::max(largestStep, std::fabs(Math::DeltaAngle(heading, now)));
        heading = now;
        return false;
    });
    EXPECT_LE(largestStep, 90.0f * DT + 0.01f);
    EXPECT_NEAR(Math::DeltaAngle(heading, 0.0f), 0.0f, 1.0f);  // facing +z, the way it walks
    EXPECT_NEAR(agent->Object().Up().y, 1.0f, 1e-4f);           // about the vertical axis only
}

TEST_F(NavigationTest, SpeedZeroBrakesAtTheAccelerationAndStands) {
    surface->BuildNavMesh();
    // At an acceleration of 10 the agent reaches 3.5 m/s after 0.35 s, well within the 1.5 s run
    // below.
    NavAgent* agent = AddAgent({0, 0, -15}, 3.5f, 10.0f);
    agent->SetDestination({0, 0, 15});
    Run(1.5f);
    ASSERT_NEAR(Speed(*agent), 3.5f, 0.05f);
    const Vec3 brakeStart = agent->Object().Position();
    agent->SetSpeed(0.0f);
    // Two frames make one step of the crowd (30 a second).
    scene.Tick(DT);
    scene.Tick(DT);
    // Two frames of braking take off 10 * 2 / 60 = 0.33 m/s, so about 3.17 m/s must be left.
    EXPECT_NEAR(Speed(*agent), 3.5f - 10.0f * 2.0f * DT, 0.05f) << "no snap to a stand";
    // Starts with the two frames already ticked, so that it measures from the moment the speed was
    // set to 0.
    float stopTime = 2.0f * DT;
    Run(2.0f, [&] {
        stopTime += DT;
        return Speed(*agent) < 1e-3f;
    });
    EXPECT_NEAR(stopTime, 3.5f / 10.0f, 2 * DT);
    // The braking distance is v * v / (2 * a) = 12.25 / 20, about 0.61 m.
    EXPECT_NEAR(Math::Distance(agent->Object().Position(), brakeStart), 3.5f * 3.5f / (2 * 10.0f), 0.1f);
    const Vec3 stood = agent->Object().Position();
    Run(1.0f);
    EXPECT_LT(Math::Distance(agent->Object().Position(), stood), 1e-3f);
    // Speed 0 is a pause: the path is kept, so setting the speed again is enough to go on.
    EXPECT_TRUE(agent->HasPath());
    // Speed back: it walks on to the destination it had.
    agent->SetSpeed(3.5f);
    Run(12.0f);
    EXPECT_LT(Math::GroundDistance(agent->Object().Position(), {0, 0, 15}), 0.1f);
}

TEST_F(NavigationTest, StoppingDistanceEndsTheWalkShortOfTheDestination) {
    surface->BuildNavMesh();
    NavAgent* agent = AddAgent({0, 0, -10});
    agent->SetStoppingDistance(2.0f);
    agent->SetDestination({0, 0, 10});
    Run(10.0f);
    EXPECT_LT(Speed(*agent), 1e-3f);
    // The remaining distance is measured to the destination and not to the place where the agent
    // stops, so it settles at the stopping distance: z = 8 for a goal at z = 10.
    EXPECT_NEAR(agent->RemainingDistance(), 2.0f, 0.25f);
    EXPECT_NEAR(agent->Object().Position().z, 8.0f, 0.25f);
}

struct AnswerCase {
    std::string what;
    // Runs while the agent is under way; the answers are read before another tick, so they may not
    // wait for the crowd's next step.
    std::function<void(NavAgent*)> change;  // between two frames
    bool hasPath;
    bool roundTheWall;  // the way left goes round the wall; otherwise straight on from where it stands
};

TEST_F(NavigationTest, WhatAnAgentTellsFollowsEveryChangeAtOnce) {
    // Half way along a wall, walking round its end; each change is asked about before the next frame.
    const Vec3 goal{0.3f, 0, 8};
    const std::vector<AnswerCase> cases = {
        {"no change", [](NavAgent*) {}, true, true},
        {"a new destination", [](NavAgent* a) { a->SetDestination({-8, 0, -8}); }, true, false},
        {"warped", [](NavAgent* a) { a->Warp({-10, 0, -10}); }, true, false},
        {"path reset", [](NavAgent* a) { a->ResetPath(); }, false, false},
        {"disabled", [](NavAgent* a) { a->SetEnabled(false); }, false, false},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.what);
        ResetLevel();
        AddCrossWall();
        surface->BuildNavMesh();
        NavAgent* agent = AddAgent({0.3f, 0, -8});
        agent->SetDestination(goal);
        // One second covers at most 3.5 m from z = -8, so the wall still lies between the agent
        // and its goal.
        Run(1.0f);
        c.change(agent);
        EXPECT_EQ(agent->HasPath(), c.hasPath);
        const Vec3 at = agent->Object().Position();
        // Uses the destination the agent reports after the change, so the comparison also fits the
        // case that sets a new one.
        const float straight = Math::Distance(at, agent->Destination());
        if (!c.hasPath)
            EXPECT_EQ(agent->RemainingDistance(), 0.0f);
        else if (c.roundTheWall)
            EXPECT_GT(agent->RemainingDistance(), straight + 1.0f);  // round the end of the wall
        else
            EXPECT_NEAR(agent->RemainingDistance(), straight, 3.5f / 30.0f + 0.01f);  // up to a step off
    }
}

TEST_F(NavigationTest, RebuildWithANewObstacleKeepsTheAgentWalkingAroundIt) {
    surface->BuildNavMesh();
    NavAgent* agent = AddAgent({0.3f, 0, -8});
    agent->SetDestination({0.3f, 0, 8});
    Run(1.0f);
    const float speedBefore = Speed(*agent);
    ASSERT_GT(speedBefore, 3.0f);
    // The agent has to be well short of the wall that is about to appear across its way.
    ASSERT_LT(agent->Object().Position().z, -3.0f);
    AddCrossWall();
    surface->BuildNavMesh();
    // Asked before the next tick: the build itself must move the agent over to the new mesh, with
    // its path and destination intact.
    EXPECT_TRUE(agent->IsOnNavMesh());
    EXPECT_TRUE(agent->HasPath());
    EXPECT_EQ(agent->Destination(), Vec3(0.3f, 0, 8));
    scene.Tick(DT);
    // Allows the loss of one frame's acceleration, 8 / 60 = 0.13 m/s, and a small margin; an agent
    // that started anew would be near 0.
    EXPECT_GT(Speed(*agent), speedBefore - 8.0f * DT - 0.05f) << "walks on, no stop";
    bool crossed = false;
    Run(20.0f, [&] {
        const Vec3 p = agent->Object().Position();
        // The footprint of AddCrossWall: 12 m along x and 1 m along z, centred on the origin.
        crossed = crossed || (std::fabs(p.x) < 6.0f && std::fabs(p.z) < 0.5f);
        return Math::GroundDistance(p, {0.3f, 0, 8}) < 0.05f;
    });
    EXPECT_FALSE(crossed);
    EXPECT_LT(Math::GroundDistance(agent->Object().Position(), {0.3f, 0, 8}), 0.1f);
}

TEST_F(NavigationTest, DestinationsOffTheMeshAreRefused) {
    // Two points lie beyond the ground's edge at 20 m, the last by only 5 m. The other two are
    // above and below walkable ground, so the height has to count as well.
    const std::vector<Vec3> offMesh = {{100, 0, 100}, {0, -30, 0}, {0, 30, 0}, {25, 0, 0}};
    surface->BuildNavMesh();
    NavAgent* walker = AddAgent({-5, 0, -5});
    // This agent has no destination at first, to show that a refused one does not give it a path.
    NavAgent* stander = AddAgent({5, 0, 5});
    ASSERT_TRUE(walker->SetDestination({-5, 0, 5}));
    for (const Vec3& target : offMesh) {
        SCOPED_TRACE(testing::Message() << target.x << "," << target.y << "," << target.z);
        EXPECT_FALSE(walker->SetDestination(target));
        EXPECT_FALSE(stander->SetDestination(target));
        // A refusal leaves the earlier destination in force; the walker goes on to it below.
        EXPECT_EQ(walker->Destination(), Vec3(-5, 0, 5));
        EXPECT_FALSE(stander->HasPath());
    }
    Run(6.0f);
    EXPECT_LT(Math::GroundDistance(walker->Object().Position(), {-5, 0, 5}), 0.1f);
    EXPECT_LT(Math::GroundDistance(stander->Object().Position(), {5, 0, 5}), 0.01f);
    EXPECT_LT(Speed(*stander), 1e-3f);
}

TEST_F(NavigationTest, AgentsEnabledBeforeAnyMeshJoinWhenOneIsBuilt) {
    NavAgent* agent = AddAgent({0, 0, -5});
    // False here means that there is no path yet. Unlike a point off an existing mesh, the
    // destination is remembered and used once a mesh is built.
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));  // kept for later
    Run(0.5f);
    EXPECT_FALSE(agent->IsOnNavMesh());
    EXPECT_EQ(agent->Object().Position(), Vec3(0, 0, -5));
    surface->BuildNavMesh();
    Run(6.0f);
    EXPECT_LT(Math::GroundDistance(agent->Object().Position(), {0, 0, 5}), 0.1f);
}

TEST_F(NavigationTest, ObjectMovedFromOutsideTakesItsAgentAlong) {
    // A spawner creates its enemy under itself and then places it.
    surface->BuildNavMesh();
    SceneObject* spawner = scene.CreateObject("Spawner");
    spawner->SetPosition({2, 0, 2});
    SceneObject* enemy = scene.CreateObject("Enemy", spawner);
    auto* agent = enemy->AddComponent<NavAgent>();
    // The agent joins the crowd at the spawner's place first, so the move below happens to an
    // agent the crowd already knows.
    scene.Tick(DT);
    // The object is moved directly and not through the agent. The crowd must take over the new
    // place; if it wrote back its own, the enemy would return to the spawner.
    enemy->SetPosition({-6, 0, 3});
    agent->SetDestination({-6, 0, 9});
    Run(4.0f);
    EXPECT_LT(Math::GroundDistance(enemy->Position(), {-6, 0, 9}), 0.1f);
    EXPECT_TRUE(agent->Warp({6, 0, -6}));
    // Warp moves the object at once, without a tick in between.
    EXPECT_LT(Math::GroundDistance(enemy->Position(), {6, 0, -6}), 0.01f);
    // A warp to a place off the mesh is refused and leaves the object where it was.
    EXPECT_FALSE(agent->Warp({200, 0, 0}));
    EXPECT_LT(Math::GroundDistance(enemy->Position(), {6, 0, -6}), 0.01f);
}

struct LeaveCase {
    std::string what;
    std::function<void(Scene&, NavAgent*)> leave;
    bool objectGone;
};

// The agent's object is put out of the walk by a component during Update, before the crowd moves.
struct Trigger : Component {
    std::function<void()> action;
    void Update() override {
        // Runs the action in one frame only: it is cleared right after the call, so later frames
        // do not repeat it.
        if (action) action();
        action = nullptr;
    }
};

TEST_F(NavigationTest, AgentsLeaveTheCrowdAtOnce) {
    const std::vector<LeaveCase> cases = {
        {"destroyed", [](Scene& s, NavAgent* a) { s.Destroy(&a->Object()); }, true},
        {"deactivated", [](Scene&, NavAgent* a) { a->Object().SetActive(false); }, false},
        {"agent disabled", [](Scene&, NavAgent* a) { a->SetEnabled(false); }, false},
    };
    surface->BuildNavMesh();
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavAgent* leaver = AddAgent({-3, 0, -8});
        NavAgent* other = AddAgent({3, 0, -8});
        leaver->SetDestination({-3, 0, 8});
        other->SetDestination({3, 0, 8});
        Run(1.0f);
        ASSERT_EQ(scene.Navigation().AgentCount(), 2u);
        // Tells whether the object still exists; `leaver` is a plain pointer and may not be used
        // once the object is destroyed.
        const Ref<SceneObject> leaverObject(&leaver->Object());
        const Vec3 before = leaver->Object().Position();
        auto* trigger = scene.CreateObject("Trigger")->AddComponent<Trigger>();
        scene.Tick(DT);  // the trigger's first frame
        // The action holds references to locals of this round, so it has to run before the round
        // ends; the next tick does that and the trigger then drops it.
        trigger->action = [&] { c.leave(scene, leaver); };
        scene.Tick(DT);
        // The count must already be down after the same tick, so the agent leaves before the
        // crowd's next step.
        EXPECT_EQ(scene.Navigation().AgentCount(), 1u);
        EXPECT_EQ(static_cast<bool>(leaverObject), !c.objectGone);
        if (leaverObject) {
            // `before` was taken two ticks ago, yet only one frame of travel, about 0.06 m, is
            // allowed: the tick in which the agent left must not move it.
            EXPECT_LT(Math::Distance(leaverObject->Position(), before), 3.5f * DT + 1e-3f);
            const Vec3 stood = leaverObject->Position();
            Run(1.0f);
            EXPECT_EQ(leaverObject->Position(), stood);
        }
        Run(8.0f);
        // The agent that stays must be unaffected and reach its own goal.
        EXPECT_LT(Math::GroundDistance(other->Object().Position(), {3, 0, 8}), 0.1f);
        // Clears the agents and the trigger but keeps the level, since the mesh is built only
        // once, before the loop.
        for (SceneObject* root : scene.Roots())
            if (root != level) scene.Destroy(root);
        scene.Tick(DT);
        EXPECT_EQ(scene.Navigation().AgentCount(), 0u);
    }
}

TEST_F(NavigationTest, TheCrowdGrowsForLargeWaves) {
    // Half the wave waits for the first mesh, the other half comes after it.
    std::vector<NavAgent*> wave;
    // Places the agents in rows of 15, 2 m apart, starting at (-15, 0, -15): number 16 stands at
    // (-13, 0, -13). The index runs on between calls, so the two halves do not overlap.
    const auto spawn = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            wave.push_back(AddAgent({-15.0f + static_cast<float>(i % 15) * 2.0f, 0, -15.0f + static_cast<float>(i / 15) * 2.0f}));
    };
    spawn(0, 100);
    surface->BuildNavMesh();
    spawn(100, 150);
    scene.Tick(DT);
    // The capacity has to cover both halves: those that waited for the mesh and those added after
    // the crowd existed.
    EXPECT_GE(scene.Navigation().CrowdCapacity(), 150);
    for (const NavAgent* agent : wave) EXPECT_TRUE(agent->IsOnNavMesh());
    // A count alone would not show that agents still work after the growth, so the first one also
    // has to walk.
    wave.front()->SetDestination({-18, 0, -18});  // out of the corner of the pack
    Run(4.0f);
    EXPECT_LT(Math::GroundDistance(wave.front()->Object().Position(), {-18, 0, -18}), 0.1f);
}

}  // namespace

// A crowd all chasing one point, with and without a wall to press against: once it has closed
// in, its members stand in rings round the point, not on top of each other.
struct CrowdCase {
    const char* name;
    int agents;
    bool wall;  // the point stands against a wall
};

// GoogleTest finds this by its name and uses it to print the parameter; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const CrowdCase& c, std::ostream* os) { *os << c.name; }

class CrowdSpacingTest : public NavigationTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(CrowdSpacingTest, ACrowdClosingInKeepsItsSpacing) {
    constexpr float RADIUS = 0.4f;
    const CrowdCase& c = GetParam();
    // The wall's near face is at z = -1, 1 m from the point, so the crowd can only gather on one
    // side.
    if (c.wall) AddBox(level, "Wall", {0.0f, 1.5f, -1.5f}, {12.0f, 3.0f, 1.0f});
    surface->BuildNavMesh();
    std::vector<NavAgent*> crowd;
    for (int i = 0; i < c.agents; ++i) {
        // Rings from 8 m out, on the far side of the wall when there is one.
        const float a = static_cast<float>(i) * 2.39996f;  // the golden angle
        const float r = 8.0f + 0.05f * static_cast<float>(i);
        // The absolute cosine keeps every start at z >= 0, away from the wall. Radii run from 8 m
        // to 15.45 m, and the turning angle spreads the agents over the half circle.
        NavAgent* agent = AddAgent({std::sin(a) * r, 0.0f, std::abs(std::cos(a)) * r}, 3.4f, 12.0f);
        agent->SetRadius(RADIUS);
        agent->SetStoppingDistance(0.9f);
        crowd.push_back(agent);
    }
    Run(DT);
    // All get the same destination, which no more than one could stand on; the spacing has to come
    // from the crowd.
    for (NavAgent* agent : crowd) agent->SetDestination(Vec3(0.0f));
    Run(15.0f);
    int overlaps = 0;
    double nearestSum = 0.0, fromPoint = 0.0;
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        float nearest = 1e9f;
        for (std::size_t j = 0; j < crowd.size(); ++j) {
            if (i == j) continue;
            const Vec3 d = crowd[i]->Position() - crowd[j]->Position();
            const float distance = std::hypot(d.x, d.z);
            nearest = std::min(nearest, distance);
            // Counts each pair once, through j > i. Two agents overlap when their centres are
            // closer than two radii, 0.8 m.
            if (j > i && distance < 2.0f * RADIUS) ++overlaps;
        }
        nearestSum += nearest;
        fromPoint += glm::length(crowd[i]->Position());
    }
    // They started 11.75 m out on average; packed in rings of 0.83 m they stand within about 5.5 m
    // of the point in the open and within about 8 m of it against the wall.
    EXPECT_LT(fromPoint / static_cast<double>(crowd.size()), c.wall ? 6.5 : 4.5);
    // On average the nearest neighbour must be at least two radii away, so the agents at most
    // touch.
    EXPECT_GE(nearestSum / static_cast<double>(crowd.size()), 2.0 * RADIUS);
    // Integer division: 150 agents allow a single overlapping pair.
    EXPECT_LE(overlaps, c.agents / 100);
}

// The last argument names the cases after their `name` field instead of a number; GoogleTest
// accepts only letters, digits and underscores there, so a name may not contain spaces.
INSTANTIATE_TEST_SUITE_P(Crowds, CrowdSpacingTest,
                         ::testing::Values(CrowdCase{"OpenGround", 150, false}, CrowdCase{"AgainstAWall", 150, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, APathGoesAroundAWallAndEndsAtTheGoal) {
    AddCrossWall();
    surface->BuildNavMesh();
    std::vector<Vec3> corners;
    ASSERT_TRUE(scene.Navigation().FindPath({0, 0, -8}, {0, 0, 8}, corners));
    // The straight way would have only a start and an end, so a third corner is the least a detour
    // needs.
    ASSERT_GE(corners.size(), 3u);  // start, round an end of the wall, goal
    EXPECT_LT(Math::GroundDistance(corners.back(), {0, 0, 8}), 0.05f);
    bool roundsTheWall = false;
    // The wall ends at x = 6 and x = -6; a corner beyond 5.5 on either side shows that the path
    // goes round an end.
    for (const Vec3& c : corners) roundsTheWall = roundsTheWall || std::fabs(c.x) > 5.5f;
    EXPECT_TRUE(roundsTheWall);
    EXPECT_LT(std::fabs(corners.back().y), 0.15f);

    // The surface is passed along because a mesh belongs to the one that built it.
    scene.Navigation().ClearMesh(surface);
    EXPECT_FALSE(scene.Navigation().FindPath({0, 0, -8}, {0, 0, 8}, corners));
    // The list still held the earlier path, so a failed search must empty it and not leave old
    // corners behind.
    EXPECT_TRUE(corners.empty());
}
