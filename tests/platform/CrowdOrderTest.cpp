#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/CrowdOrder.h"
#include "platform/NavAgent.h"
#include "platform/NavMesh.h"
#include "platform/Navigation.h"
#include "platform/NavigationSource.h"
#include "platform/NavigationSurface.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A flat square of ground `size` metres wide, its top at y = 0, with its mesh built.
struct Ground {
    Scene scene;
    explicit Ground(float size) {
        Services::InstallForTests();
        SceneObject* level = scene.CreateObject("Level");
        NavigationSurface* surface = level->AddComponent<NavigationSurface>();
        level->AddComponent<NavigationSource>();
        SceneObject* ground = scene.CreateObject("Ground", level);
        ground->SetPosition({0.0f, -0.5f, 0.0f});
        ground->AddComponent<BoxCollider>()->SetSize({size, 1.0f, size});
        surface->BuildNavMesh();
    }
    const NavMesh& Mesh() { return *scene.Navigation().Mesh(); }
};

struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }
};
using CrowdPtr = std::unique_ptr<dtCrowd, CrowdDeleter>;

constexpr int CAPACITY = 64;
constexpr int WALKERS = 16;
constexpr int FREED = 5;  // the walker removed again, leaving its slot free
constexpr int OFF_MESH = WALKERS;  // the slot of an agent placed far off the mesh

// The same crowd every time: two files of walkers crossing each other in the middle of the ground,
// one walker removed, one agent off the mesh.
CrowdPtr MakeCrowd(const NavMesh& mesh) {
    CrowdPtr crowd(dtAllocCrowd());
    EXPECT_TRUE(NavigationWorld::InitCrowd(*crowd, CAPACITY, mesh.Detour()));
    dtCrowdAgentParams params = NavigationWorld::AgentParams(0.4f, 1.8f, 3.4f, 12.0f);
    // The crowd optimises one path at a time, the longest waiting first and among those waiting
    // as long the lowest slot: walkers that all started together would be served in another order.
    params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OPTIMIZE_TOPO);
    for (int i = 0; i < WALKERS; ++i) {
        // Uneven spacing, so that no two neighbours of an agent ever stand equally far from it.
        const float side = i % 2 == 0 ? -8.0f : 8.0f;
        const float z = -4.0f + 0.55f * static_cast<float>(i) + 0.013f * static_cast<float>(i * i);
        Vec3 start, goal;
        dtPolyRef goalPolygon = 0;
        EXPECT_TRUE(mesh.FindNearest({side, 0.0f, z}, start));
        EXPECT_TRUE(mesh.FindNearest({-side, 0.0f, z + 0.3f}, goal, goalPolygon));
        EXPECT_EQ(crowd->addAgent(&start.x, &params), i);
        crowd->requestMoveTarget(i, goalPolygon, &goal.x);
    }
    const float far[3] = {500.0f, 0.0f, 500.0f};
    EXPECT_EQ(crowd->addAgent(far, &params), OFF_MESH);
    crowd->removeAgent(FREED);
    return crowd;
}

// Steps the crowd; the most neighbours any walker had in a step.
int Step(dtCrowd& crowd, int steps) {
    int most = 0;
    for (int i = 0; i < steps; ++i) {
        crowd.update(NavigationWorld::CROWD_STEP, nullptr);
        for (int a = 0; a < WALKERS; ++a) most = std::max(most, crowd.getAgent(a)->nneis);
    }
    return most;
}

struct SwapCase {
    std::string what;
    int a, b;
    bool swapped;
};

TEST(CrowdOrderTest, ASwappedCrowdStepsOnAsTheUnswappedOne) {
    Ground ground(40.0f);
    CrowdPtr plain = MakeCrowd(ground.Mesh()), swapped = MakeCrowd(ground.Mesh());
    ASSERT_EQ(swapped->getAgent(OFF_MESH)->state, DT_CROWDAGENT_STATE_INVALID);
    // slotOf[i]: where the walker that joined in slot i stands in `swapped`.
    std::vector<int> slotOf(CAPACITY);
    for (int i = 0; i < CAPACITY; ++i) slotOf[i] = i;
    const auto swap = [&](const SwapCase& c) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CrowdOrder::Swap(*swapped, c.a, c.b), c.swapped);
        if (!c.swapped || c.a == c.b) return;
        for (int& slot : slotOf) slot = slot == c.a ? c.b : slot == c.b ? c.a : slot;
    };
    // Their paths found, once in the open and once in the thick of the crossing.
    const std::vector<std::vector<SwapCase>> rounds = {
        {{"two walkers", 0, 15, true},
         {"two walkers side by side", 1, 3, true},
         {"a walker and a free slot", 2, FREED, false},
         {"a free slot and a walker", FREED, 2, false},
         {"a walker and one off the mesh", 4, OFF_MESH, false},
         {"a slot below the crowd", -1, 4, false},
         {"a slot past the crowd", 4, CAPACITY, false},
         {"a walker and itself", 6, 6, true}},
        {{"a walker swapped before", 15, 7, true}, {"two more", 8, 13, true}, {"and back", 13, 8, true}},
    };
    int neighbours = 0;
    for (const std::vector<SwapCase>& round : rounds) {
        neighbours = std::max(neighbours, Step(*plain, 40));
        Step(*swapped, 40);
        for (const SwapCase& c : round) swap(c);
    }
    neighbours = std::max(neighbours, Step(*plain, 90));
    Step(*swapped, 90);
    for (int i = 0; i < WALKERS; ++i) {
        if (i == FREED) continue;
        SCOPED_TRACE("walker " + std::to_string(i));
        const dtCrowdAgent& p = *plain->getAgent(i);
        const dtCrowdAgent& s = *swapped->getAgent(slotOf[i]);
        ASSERT_EQ(p.targetState, DT_CROWDAGENT_TARGET_VALID);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(p.npos[k], s.npos[k]);  // bit for bit
            EXPECT_EQ(p.vel[k], s.vel[k]);
        }
        EXPECT_EQ(p.corridor.getPathCount(), s.corridor.getPathCount());
        EXPECT_EQ(p.corridor.getLastPoly(), s.corridor.getLastPoly());
        EXPECT_EQ(p.nneis, s.nneis);
    }
    // The walkers crossed, steering round neighbours on the way.
    EXPECT_GT(plain->getAgent(0)->npos[0], 6.0f) << "walked across";
    EXPECT_GE(neighbours, 2);
}

TEST(CrowdOrderTest, ALargeCrowdsAgentsEachFollowTheirOwnSlot) {
    // A crowd large enough to be ordered, joined in an order unrelated to where each stands: a
    // square of agents 2 m apart, each to walk 3 m to the east.
    constexpr int SIDE = 23;
    constexpr float SPACING = 2.0f;
    constexpr int COUNT = SIDE * SIDE;
    static_assert(COUNT >= CrowdOrder::MIN_AGENTS);
    Ground ground(SIDE * SPACING + 10.0f);
    const Vec3 walk(3.0f, 0.0f, 0.0f);
    std::vector<NavAgent*> agents;
    std::vector<Vec3> goals;
    for (int i = 0; i < COUNT; ++i) {
        const int cell = static_cast<int>((static_cast<long>(i) * 97) % COUNT);  // 97 is prime to COUNT
        const Vec3 start((static_cast<float>(cell % SIDE) - SIDE / 2) * SPACING, 0.0f,
                         (static_cast<float>(cell / SIDE) - SIDE / 2) * SPACING);
        SceneObject* o = ground.scene.CreateObject("Agent");
        o->SetPosition(start);
        NavAgent* agent = o->AddComponent<NavAgent>();
        agent->SetDestination(start + walk);
        agents.push_back(agent);
        goals.push_back(start + walk);
    }
    std::vector<Vec3> before(COUNT);
    float longestStride = 0.0f;
    for (int frame = 0; frame < 150; ++frame) {
        for (int i = 0; i < COUNT; ++i) before[i] = agents[i]->Object().Position();
        ground.scene.Tick(DT);
        for (int i = 0; i < COUNT; ++i)
            longestStride = std::max(longestStride, Math::GroundDistance(before[i], agents[i]->Object().Position()));
    }
    EXPECT_GT(ground.scene.Navigation().SlotOrder().Swaps(), COUNT / 2) << "the crowd was put in order";
    // Each object went its own way, never jumping to another agent's place.
    EXPECT_LT(longestStride, 3.5f * DT * 1.5f);
    int arrived = 0;
    for (int i = 0; i < COUNT; ++i) arrived += Math::GroundDistance(agents[i]->Object().Position(), goals[i]) < 0.3f;
    EXPECT_EQ(arrived, COUNT);
}

}  // namespace
