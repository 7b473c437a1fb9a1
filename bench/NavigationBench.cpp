// Navigation: building a level's mesh, and our agent layer against a bare DetourCrowd on the
// same mesh with the same agents, orders and frames.
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/Math.h"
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
constexpr int FRAMES = 600;           // ten seconds of game time per run
constexpr int FRAMES_PER_ORDER = 240;  // the two halves turn round every four seconds
constexpr float LEVEL_WIDTH = 60.0f, LEVEL_LENGTH = 120.0f;

// A 60 x 120 m level: the ground and 60 boxes (walls, crates, barriers) in a staggered grid.
struct Level {
    Scene scene;
    SceneObject* root = nullptr;
    NavigationSurface* surface = nullptr;

    Level() {
        Services::InstallForTests();
        root = scene.CreateObject("Level");
        surface = root->AddComponent<NavigationSurface>();
        root->AddComponent<NavigationSource>();
        AddBox({0.0f, -0.5f, 0.0f}, {LEVEL_WIDTH, 1.0f, LEVEL_LENGTH}, 0.0f);
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 6; ++col) {
                const int i = row * 6 + col;
                const float x = -25.0f + col * 10.0f + (row % 2) * 5.0f;
                const float z = -40.0f + row * 9.0f;
                const Vec3 size(1.0f + (i % 3) * 1.5f, i % 4 == 0 ? 0.3f : 3.0f, 1.0f + (i % 5) * 0.8f);
                AddBox({x, size.y * 0.5f, z}, size, static_cast<float>((i * 37) % 90));
            }
        surface->BuildNavMesh();
    }

    void AddBox(const Vec3& position, const Vec3& size, float yaw) {
        SceneObject* o = scene.CreateObject("Box", root);
        o->SetPosition(position);
        o->SetEulerAngles({0.0f, yaw, 0.0f});
        o->AddComponent<BoxCollider>()->SetSize(size);
    }

    static Level& Shared() {
        static Level level;
        return level;
    }
};

// The agents as the enemies are made: they stop this far short of their goal, braking on the way.
constexpr float RADIUS = 0.4f, HEIGHT = 1.8f, SPEED = 3.4f, ACCELERATION = 12.0f, STOPPING_DISTANCE = 0.9f;
// Degrees a second they turn toward where they walk.
constexpr float ANGULAR_SPEED = 360.0f;

// Half the agents start at the south end, half at the north end; each walks to the far end and
// turns round with every order.
struct Wave {
    std::vector<Vec3> starts, ends;
    explicit Wave(int count) {
        for (int i = 0; i < count; ++i) {
            const bool south = i % 2 == 0;
            const int slot = i / 2;
            const float x = -27.0f + static_cast<float>(slot % 45) * 1.2f;
            const float z = (south ? -1.0f : 1.0f) * (55.0f - static_cast<float>(slot / 45) * 1.2f);
            starts.emplace_back(x, 0.0f, z);
            ends.emplace_back(x, 0.0f, -z);
        }
    }
    const Vec3& Target(std::size_t i, int order) const { return order % 2 == 0 ? ends[i] : starts[i]; }
};

void BM_BuildNavMesh(benchmark::State& state) {
    Level& level = Level::Shared();
    for (auto _ : state) level.surface->BuildNavMesh();
    state.counters["polygons"] = static_cast<double>(level.scene.Navigation().Mesh()->PolygonCount());
}
BENCHMARK(BM_BuildNavMesh)->Unit(benchmark::kMillisecond);

void BM_AgentsOurs(benchmark::State& state) {
    Level& level = Level::Shared();
    const Wave wave(static_cast<int>(state.range(0)));
    // A fresh build gives a fresh crowd, so that every repetition starts from the same state.
    level.surface->BuildNavMesh();
    // Enemies live under their spawners.
    SceneObject* spawner = level.scene.CreateObject("Spawner", level.root);
    std::vector<NavAgent*> agents;
    for (const Vec3& start : wave.starts) {
        SceneObject* o = level.scene.CreateObject("Enemy", spawner);
        o->SetPosition(start);
        auto* agent = o->AddComponent<NavAgent>();
        agent->SetRadius(RADIUS);
        agent->SetHeight(HEIGHT);
        agent->SetSpeed(SPEED);
        agent->SetAcceleration(ACCELERATION);
        agent->SetStoppingDistance(STOPPING_DISTANCE);
        agent->SetAngularSpeed(ANGULAR_SPEED);
        agents.push_back(agent);
    }
    int frame = 0;
    // Under callgrind started with --instr-atstart=no only the timed frames are counted.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        if (frame % FRAMES_PER_ORDER == 0)
            for (std::size_t i = 0; i < agents.size(); ++i) agents[i]->SetDestination(wave.Target(i, frame / FRAMES_PER_ORDER));
        level.scene.Tick(DT);
        ++frame;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    // The same sanity numbers as the bare run: how many walk, and where they ended up.
    double onMesh = 0.0, meanZ = 0.0;
    for (const NavAgent* agent : agents) {
        onMesh += agent->IsOnNavMesh() ? 1.0 : 0.0;
        meanZ += agent->Object().Position().z / static_cast<double>(agents.size());
    }
    state.counters["onMesh"] = onMesh;
    state.counters["meanZ"] = meanZ;
    level.scene.Destroy(spawner);
    level.scene.Tick(DT);
}
BENCHMARK(BM_AgentsOurs)->Arg(500)->Iterations(FRAMES)->Repetitions(5)->Unit(benchmark::kMicrosecond);

void BM_AgentsRawCrowd(benchmark::State& state) {
    Level& level = Level::Shared();
    const Wave wave(static_cast<int>(state.range(0)));
    const NavMesh& mesh = *level.scene.Navigation().Mesh();
    dtCrowd* crowd = dtAllocCrowd();
    // The capacity our world grows to for this many agents.
    int capacity = NavigationWorld::INITIAL_CAPACITY;
    while (capacity < static_cast<int>(wave.starts.size())) capacity *= 2;
    NavigationWorld::InitCrowd(*crowd, capacity, mesh.Detour());
    const dtCrowdAgentParams params = NavigationWorld::AgentParams(RADIUS, HEIGHT, SPEED, ACCELERATION);
    std::vector<int> ids;
    for (const Vec3& start : wave.starts) {
        Vec3 onMesh;
        mesh.FindNearest(start, onMesh);
        ids.push_back(crowd->addAgent(&onMesh.x, &params));
    }
    // What a bare user keeps of each agent: its position, its velocity, the top speed it last
    // gave the crowd for braking, and the heading it faces, turned toward the velocity at the
    // agents' angular speed, with its rotation for drawing (ours turns every agent's object so).
    std::vector<Vec3> positions(ids.size()), velocities(ids.size());
    std::vector<float> topSpeeds(ids.size(), SPEED);
    std::vector<float> headings(ids.size(), 0.0f);
    std::vector<Quat> rotations(ids.size(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<Vec3> stepFrom(ids.size());
    float clock = 0.0f;
    int frame = 0;
    // Under callgrind started with --instr-atstart=no only the timed frames are counted.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        if (frame % FRAMES_PER_ORDER == 0)
            for (std::size_t i = 0; i < ids.size(); ++i) {
                Vec3 target;
                dtPolyRef polygon = 0;
                if (mesh.FindNearest(wave.Target(i, frame / FRAMES_PER_ORDER), target, polygon))
                    crowd->requestMoveTarget(ids[i], polygon, &target.x);
            }
        // Braking to stop short of the goal: the top speed from which the agent still stops in the
        // distance left along its corners, handed to the crowd when it changes.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            if (a->targetState != DT_CROWDAGENT_TARGET_VALID || a->ncorners == 0) continue;
            float left = 0.0f;
            const float* from = a->npos;
            for (int c = 0; c < a->ncorners; ++c) {
                left += dtVdist(from, &a->cornerVerts[c * 3]);
                from = &a->cornerVerts[c * 3];
            }
            const bool reachesTarget = (a->cornerFlags[a->ncorners - 1] & DT_STRAIGHTPATH_END) &&
                                       a->corridor.getLastPoly() == a->targetRef;
            if (!reachesTarget) left += dtVdist(from, a->targetPos);
            left -= STOPPING_DISTANCE;
            const float top = left <= 0.0f ? 0.0f : std::min(SPEED, std::sqrt(2.0f * ACCELERATION * left));
            if (top == topSpeeds[i]) continue;
            topSpeeds[i] = top;
            const dtCrowdAgentParams braking = NavigationWorld::AgentParams(RADIUS, HEIGHT, top, ACCELERATION);
            crowd->updateAgentParameters(ids[i], &braking);
        }
        // The crowd steps at the world's rate, and a bare user places its agents between the last
        // two steps for drawing, as the world does.
        clock += DT;
        while (clock + 1e-6f >= NavigationWorld::CROWD_STEP) {
            for (std::size_t i = 0; i < ids.size(); ++i) std::copy_n(crowd->getAgent(ids[i])->npos, 3, &stepFrom[i].x);
            crowd->update(NavigationWorld::CROWD_STEP, nullptr);
            clock -= NavigationWorld::CROWD_STEP;
        }
        const float along = std::clamp(clock / NavigationWorld::CROWD_STEP, 0.0f, 1.0f);
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(ids[i]);
            positions[i] = stepFrom[i] + (Vec3(a->npos[0], a->npos[1], a->npos[2]) - stepFrom[i]) * along;
            velocities[i] = Vec3(a->vel[0], a->vel[1], a->vel[2]);
            if (a->vel[0] * a->vel[0] + a->vel[2] * a->vel[2] < 1e-4f) continue;
            const float turn = Math::DeltaAngle(headings[i], Math::Heading(velocities[i]));
            const float maxTurn = ANGULAR_SPEED * DT;
            headings[i] += std::clamp(turn, -maxTurn, maxTurn);
            rotations[i] = glm::angleAxis(headings[i] * Math::DEG_TO_RAD, Math::UP);
        }
        ++frame;
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    benchmark::DoNotOptimize(velocities.data());
    benchmark::DoNotOptimize(rotations.data());
    double onMesh = 0.0, meanZ = 0.0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        onMesh += crowd->getAgent(ids[i])->state == DT_CROWDAGENT_STATE_WALKING ? 1.0 : 0.0;
        meanZ += positions[i].z / static_cast<double>(ids.size());
    }
    state.counters["onMesh"] = onMesh;
    state.counters["meanZ"] = meanZ;
    dtFreeCrowd(crowd);
}
BENCHMARK(BM_AgentsRawCrowd)->Arg(500)->Iterations(FRAMES)->Repetitions(5)->Unit(benchmark::kMicrosecond);

}  // namespace
