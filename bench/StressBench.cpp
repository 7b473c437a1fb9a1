// The fight at scale, as it is played: N enemies of data/enemies/enemy.json (their authored
// health, speed and damage) run at the soldier of data/soldier/soldier.json, who stands in the
// middle of a yard (80 x 80 m, walls round it and a dozen inside) and shoots by himself, with 30
// turret sites of data/props/turret_site.json built round him, guns and cannons firing their
// authored shots, under the main scene's physics settings (data/physics.json). Every enemy killed
// is replaced at once by a new one from one of the eight portals near the yard's walls, so that N
// enemies are alive in every frame; the soldier's health is refilled before each frame so that he
// never falls.
//
// BM_StressFrame/N warms up for WARM_UP_SECONDS of game time, until the crowd has closed in on
// the soldier and the turrets, then times TIMED_FRAMES single frames. Counters: p50_ms, p99_ms and
// max_ms of those frames (processor time of the thread; the benchmark's own Time column is the
// wall clock's mean, CPU its processor time); trigger_pairs and broadphase_pairs (means per physics step);
// kills_per_s; and the crowd at the end: nearest_m (mean distance from an enemy to its nearest
// neighbour) and overlaps (pairs of enemies closer than one body diameter).
// BM_StressApproach/N times the same number of frames from the first second on, while the crowd
// is still running in. BM_StressPhases/N plays the steady fight with each frame broken down by
// its parts (the replacing of the dead, then the scene's phases) and prints where the median
// frames and the slowest 2% went; its probe costs a few microseconds a frame, so its times are
// not those of BM_StressFrame. With STRESS_PARTS_CSV=<file> it also writes every frame's parts
// there, one line a frame (the parts in the printed order, the physics steps, the enemies placed,
// the frame).
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "FrameTiming.h"
#include "app/frontend/FrontEndServices.h"
#include "app/frontend/FrontEndTypes.h"
#include "combat/Character.h"
#include "enemies/Enemy.h"
#include "platform/Collider.h"
#include "platform/DataLoader.h"
#include "platform/Joystick.h"
#include "platform/NavAgent.h"
#include "platform/NavigationSource.h"
#include "platform/NavigationSurface.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "progress/Constants.h"
#include "turrets/Construction.h"

using namespace Platform;
using Gameplay::Character;
using Gameplay::Construction;
using Gameplay::ConstructionType;
using Gameplay::Enemy;

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float YARD_SIZE = 80.0f;
// Game time before the timed frames of the steady fight: the last enemies placed, 38 m out, need
// about 11 s to arrive and a few more to find their place in the queue.
constexpr float WARM_UP_SECONDS = 20.0f;
// Game time before the timed frames of the approach: every enemy is on its way.
constexpr float APPROACH_WARM_UP_SECONDS = 1.0f;
constexpr int TIMED_FRAMES = 600;
constexpr int INSTR_FRAMES = 120;
constexpr int TURRET_COUNT = 30;
constexpr float TURRET_RING = 5.0f;   // metres from the yard's centre
constexpr int PORTAL_COUNT = 8;
constexpr float PORTAL_RING = 34.0f;  // metres from the yard's centre, inside its walls
constexpr float PORTAL_RANGE = 2.0f;  // half the side of a portal's square, as a spawner's range
constexpr float FIRST_RING = 12.0f;   // metres: the enemies at the start stand in rings from here
constexpr float RING_SPACING = 1.2f;  // metres between enemies, and between rings
// An enemy's body: the agent's radius of data/enemies/enemy.json, twice.
constexpr float BODY_DIAMETER = 0.8f;

std::filesystem::path Data() { return App::FindDataFolder(); }

TemplateRef LoadTemplate(const char* file) {
    static DataLoader loader(App::SceneTypes());
    std::vector<DataFault> faults;
    TemplateRef loaded = loader.LoadTemplate(Data() / file, faults);
    return faults.empty() ? loaded : nullptr;
}

/// The fight: the scene, the soldier, the live enemies and where new ones come from.
struct Fight {
    Scene scene;
    SceneObject* level = nullptr;
    Character* soldier = nullptr;
    TemplateRef enemyTemplate;
    std::vector<SceneObject*> portals;
    std::vector<Ref<Enemy>> enemies;  // always `wanted` long; a dead one is replaced before a frame
    std::vector<Construction*> turrets;
    std::mt19937 random{20261224u};
    long kills = 0;

    /// Replaces the dead, refills the soldier and runs one frame.
    void Frame() {
        for (Ref<Enemy>& enemy : enemies) {
            if (enemy && !enemy->Killed()) continue;
            ++kills;
            enemy = Ref<Enemy>(Spawn());
        }
        if (soldier->Health() < Character::MAX_HEALTH) soldier->SetDamage(soldier->Health() - Character::MAX_HEALTH);
        scene.Tick(DT);
    }

    /// A new enemy at a random point of a random portal's square, as a spawner places it.
    Enemy* Spawn() {
        SceneObject* portal = portals[std::uniform_int_distribution<std::size_t>(0, portals.size() - 1)(random)];
        std::uniform_real_distribution<float> offset(-PORTAL_RANGE, PORTAL_RANGE);
        const Vec3 at = portal->Position() + Vec3(offset(random), 0.0f, offset(random));
        return Place(portal, at);
    }

    Enemy* Place(SceneObject* parent, const Vec3& at) {
        SceneObject* o = scene.Instantiate(*enemyTemplate, parent);
        o->SetPosition(at);
        Enemy* enemy = o->GetComponent<Enemy>();
        if (enemy) enemy->SetTarget(&soldier->Object());
        return enemy;
    }
};

/// A wall on the scenery's layer, as a level's are.
SceneObject* AddBox(Fight& f, const Vec3& position, const Vec3& size) {
    SceneObject* o = f.scene.CreateObject("Box", f.level);
    o->SetLayer(Gameplay::Constants::LayersIds::SCENERY_ID);
    o->SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    o->AddComponent<NavigationSource>();
    return o;
}

/// The 30 turret sites, built alternately as guns and cannons. The build time runs out before the
/// mesh is made, so the turret models stand in it as they do in a level.
bool AddTurrets(Fight& f) {
    const TemplateRef site = LoadTemplate("props/turret_site.json");
    if (!site) return false;
    for (int i = 0; i < TURRET_COUNT; ++i) {
        const float a = static_cast<float>(i) / TURRET_COUNT * 6.28318f;
        SceneObject* o = f.scene.Instantiate(*site, f.level);
        o->SetPosition(Vec3(std::sin(a) * TURRET_RING, 0.0f, std::cos(a) * TURRET_RING));
        if (auto* turret = o->GetComponent<Construction>()) {
            turret->Activate(i % 2 ? ConstructionType::Second : ConstructionType::First);
            f.turrets.push_back(turret);
        }
    }
    const int buildFrames = static_cast<int>((Construction::BUILD_SECONDS + 0.5f) / DT);
    for (int i = 0; i < buildFrames; ++i) f.scene.Tick(DT);
    return static_cast<int>(f.turrets.size()) == TURRET_COUNT;
}

/// The yard, the soldier, the turrets (with `turrets`), the mesh, then `enemyCount` enemies in
/// rings round the soldier from 12 m outward. Null when the shipped data does not load.
std::unique_ptr<Fight> BuildFight(int enemyCount, bool turrets) {
    Services::InstallForTests();
    auto f = std::make_unique<Fight>();
    f->enemyTemplate = LoadTemplate("enemies/enemy.json");
    const TemplateRef soldierTemplate = LoadTemplate("soldier/soldier.json");
    if (!f->enemyTemplate || !soldierTemplate) return nullptr;
    // The main scene's physics settings: which layers meet.
    const TemplateRef physics = LoadTemplate("physics.json");
    if (!physics) return nullptr;
    f->scene.Instantiate(*physics);
    f->level = f->scene.CreateObject("Level");
    auto* surface = f->level->AddComponent<NavigationSurface>();
    // The floor on the ground's layer, as a level's is.
    AddBox(*f, {0.0f, -0.5f, 0.0f}, {YARD_SIZE, 1.0f, YARD_SIZE})->SetLayer(Gameplay::Constants::LayersIds::GROUND_ID);
    const float edge = YARD_SIZE * 0.5f;
    AddBox(*f, {-edge, 1.0f, 0.0f}, {0.5f, 2.0f, YARD_SIZE});
    AddBox(*f, {edge, 1.0f, 0.0f}, {0.5f, 2.0f, YARD_SIZE});
    AddBox(*f, {0.0f, 1.0f, -edge}, {YARD_SIZE, 2.0f, 0.5f});
    AddBox(*f, {0.0f, 1.0f, edge}, {YARD_SIZE, 2.0f, 0.5f});
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 0.5236f;  // every 30 degrees
        const float r = 18.0f + static_cast<float>(i % 3) * 5.0f;
        AddBox(*f, {std::sin(a) * r, 1.0f, std::cos(a) * r}, {i % 2 ? 6.0f : 0.5f, 2.0f, i % 2 ? 0.5f : 6.0f});
    }
    for (int i = 0; i < PORTAL_COUNT; ++i) {
        const float a = (static_cast<float>(i) + 0.5f) / PORTAL_COUNT * 6.28318f;
        SceneObject* portal = f->scene.CreateObject("Portal", f->level);
        portal->SetPosition(Vec3(std::sin(a) * PORTAL_RING, 0.0f, std::cos(a) * PORTAL_RING));
        f->portals.push_back(portal);
    }

    SceneObject* soldier = f->scene.Instantiate(*soldierTemplate, f->level);
    f->soldier = soldier->GetComponent<Character>();
    if (!f->soldier) return nullptr;
    f->soldier->Setup(f->scene.CreateObject("Joystick")->AddComponent<Joystick>());  // at rest: he shoots
    f->soldier->AllowAttack = true;
    if (turrets && !AddTurrets(*f)) return nullptr;
    surface->BuildNavMesh();

    float ring = FIRST_RING;
    int onRing = 0;
    for (int i = 0; i < enemyCount; ++i) {
        const int slots = static_cast<int>(6.28318f * ring / RING_SPACING);
        const float a = static_cast<float>(onRing) / static_cast<float>(slots) * 6.28318f;
        f->enemies.emplace_back(f->Place(f->level, {std::sin(a) * ring, 0.0f, std::cos(a) * ring}));
        if (++onRing == slots) {
            onRing = 0;
            ring = std::min(ring + RING_SPACING, edge - 1.5f);
        }
    }
    return f;
}

/// Mean distance from each live enemy to its nearest neighbour on the ground, and the pairs of
/// them closer than a body diameter.
struct Spacing {
    double nearest = 0.0;
    long overlaps = 0;
};

Spacing MeasureSpacing(const Fight& f) {
    std::vector<Vec2> at;
    for (const Ref<Enemy>& e : f.enemies)
        if (e && !e->Killed()) at.emplace_back(e->Position().x, e->Position().z);
    Spacing s;
    if (at.size() < 2) return s;
    // Sorted by x, each enemy looks at the others only while they can still be nearer.
    std::sort(at.begin(), at.end(), [](const Vec2& a, const Vec2& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < at.size(); ++i) {
        float best = std::numeric_limits<float>::infinity();
        for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < best; ++j)
            best = std::min(best, glm::distance(at[i], at[j]));
        for (std::size_t j = i; j-- > 0 && at[i].x - at[j].x < best;) best = std::min(best, glm::distance(at[i], at[j]));
        for (std::size_t j = i + 1; j < at.size() && at[j].x - at[i].x < BODY_DIAMETER; ++j)
            if (glm::distance(at[i], at[j]) < BODY_DIAMETER) ++s.overlaps;
        s.nearest += best;
    }
    s.nearest /= static_cast<double>(at.size());
    return s;
}

using Bench::Percentile;
using Bench::ThreadMs;

/// One frame's processor time by part: the respawns the fight does before the scene's Tick, then
/// each phase of the Tick (Scene::FramePhase).
struct FrameParts {
    static constexpr int SPAWNS = 0;
    static constexpr int COUNT = 1 + Scene::FRAME_PHASES;
    std::array<double, COUNT> ms{};
    int physicsSteps = 0;
    int spawned = 0;  // enemies placed before the frame
    double Total() const {
        double t = 0.0;
        for (double m : ms) t += m;
        return t;
    }
};

/// Fills a FrameParts from the scene's probe.
struct PartClock {
    FrameParts frame;
    int part = -1;
    double since = 0.0;

    void Begin() {
        frame = FrameParts{};
        part = FrameParts::SPAWNS;
        since = ThreadMs();
    }
    void Enter(int next) {
        const double now = ThreadMs();
        if (part >= 0) frame.ms[static_cast<std::size_t>(part)] += now - since;
        part = next;
        since = now;
    }
    static void Probe(void* self, Scene::FramePhase phase) {
        auto& clock = *static_cast<PartClock*>(self);
        if (phase == Scene::FramePhase::Physics) ++clock.frame.physicsSteps;
        clock.Enter(phase == Scene::FramePhase::End ? -1 : 1 + static_cast<int>(phase));
    }
};

constexpr std::array<const char*, FrameParts::COUNT> PART_NAMES = {
    "spawns", "starts", "fixed hooks", "physics", "update", "crowd", "routines", "tweens", "late update", "destroy"};

void RunFight(benchmark::State& state, bool turrets, float warmUpSeconds) {
    const auto fight = BuildFight(static_cast<int>(state.range(0)), turrets);
    if (!fight) {
        state.SkipWithError("the shipped data did not load");
        return;
    }
    for (int i = 0; i < static_cast<int>(warmUpSeconds / DT); ++i) fight->Frame();
    const long killsBefore = fight->kills;
    std::vector<double> frameMs;
    frameMs.reserve(TIMED_FRAMES);
    double triggerPairs = 0.0, broadphasePairs = 0.0;
    // Under callgrind started with --instr-atstart=no only the timed frames are counted.
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) {
        const double start = ThreadMs();
        fight->Frame();
        frameMs.push_back(ThreadMs() - start);
        triggerPairs += static_cast<double>(fight->scene.GetPhysics().TriggerPairCount());
        broadphasePairs += static_cast<double>(fight->scene.GetPhysics().BroadphasePairCount());
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    const double frames = static_cast<double>(frameMs.size());
    const Spacing spacing = MeasureSpacing(*fight);
    state.counters["p50_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.counters["max_ms"] = *std::max_element(frameMs.begin(), frameMs.end());
    state.counters["trigger_pairs"] = triggerPairs / frames;
    state.counters["broadphase_pairs"] = broadphasePairs / frames;
    state.counters["kills_per_s"] = static_cast<double>(fight->kills - killsBefore) / (frames * DT);
    state.counters["nearest_m"] = spacing.nearest;
    state.counters["overlaps"] = static_cast<double>(spacing.overlaps);
    state.counters["enemies"] = static_cast<double>(fight->enemies.size());
    state.counters["colliders"] = static_cast<double>(fight->scene.GetPhysics().ColliderCount());
}

// The steady fight with its 30 turrets, by the number of live enemies.
void BM_StressFrame(benchmark::State& state) { RunFight(state, true, WARM_UP_SECONDS); }
BENCHMARK(BM_StressFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(TIMED_FRAMES)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// The steady fight of N broken down by part: prints the mean of each part over the frames round the
// median (45 to 55%), over the slowest 2% and over all, with the share of frames that ran a
// physics step. Counters: the slowest 2%'s mean and the median frames' mean of each part.
void BM_StressPhases(benchmark::State& state) {
    const auto fight = BuildFight(static_cast<int>(state.range(0)), true);
    if (!fight) {
        state.SkipWithError("the shipped data did not load");
        return;
    }
    for (int i = 0; i < static_cast<int>(WARM_UP_SECONDS / DT); ++i) fight->Frame();
    PartClock clock;
    fight->scene.SetFrameProbe(&PartClock::Probe, &clock);
    std::vector<FrameParts> frames;
    frames.reserve(TIMED_FRAMES);
    for (auto _ : state) {
        clock.Begin();
        const long killsBefore = fight->kills;
        fight->Frame();
        clock.frame.spawned = static_cast<int>(fight->kills - killsBefore);
        frames.push_back(clock.frame);
    }
    fight->scene.SetFrameProbe(nullptr, nullptr);
    if (const char* dump = std::getenv("STRESS_PARTS_CSV")) {
        FILE* out = std::fopen(dump, "w");
        for (const FrameParts& f : frames) {
            for (double m : f.ms) std::fprintf(out, "%.4f,", m);
            std::fprintf(out, "%d,%d,%.4f\n", f.physicsSteps, f.spawned, f.Total());
        }
        std::fclose(out);
    }
    std::sort(frames.begin(), frames.end(), [](const FrameParts& a, const FrameParts& b) { return a.Total() < b.Total(); });
    const auto mean = [&](std::size_t from, std::size_t to) {
        FrameParts m;
        double stepped = 0.0, spawned = 0.0;
        for (std::size_t i = from; i < to; ++i) {
            for (int p = 0; p < FrameParts::COUNT; ++p) m.ms[p] += frames[i].ms[p] / static_cast<double>(to - from);
            stepped += frames[i].physicsSteps > 0 ? 1.0 : 0.0;
            spawned += frames[i].spawned;
        }
        // Shares in per cent, placed enemies in tenths, for printing.
        m.physicsSteps = static_cast<int>(100.0 * stepped / static_cast<double>(to - from) + 0.5);
        m.spawned = static_cast<int>(10.0 * spawned / static_cast<double>(to - from) + 0.5);
        return m;
    };
    const std::size_t n = frames.size();
    const FrameParts median = mean(n * 45 / 100, n * 55 / 100);
    const FrameParts slowest = mean(n - std::max<std::size_t>(1, n / 50), n);
    const FrameParts all = mean(0, n);
    std::fprintf(stderr, "\n%-12s %10s %10s %10s   (N = %ld, ms of processor time per frame)\n", "part",
                 "median", "slowest 2%", "all", static_cast<long>(state.range(0)));
    for (int p = 0; p < FrameParts::COUNT; ++p)
        std::fprintf(stderr, "%-12s %10.3f %10.3f %10.3f\n", PART_NAMES[p], median.ms[p], slowest.ms[p], all.ms[p]);
    std::fprintf(stderr, "%-12s %10.3f %10.3f %10.3f\n", "frame", median.Total(), slowest.Total(), all.Total());
    std::fprintf(stderr, "%-12s %9d%% %9d%% %9d%%\n", "physics run", median.physicsSteps, slowest.physicsSteps,
                 all.physicsSteps);
    std::fprintf(stderr, "%-12s %10.1f %10.1f %10.1f\n", "placed", median.spawned / 10.0, slowest.spawned / 10.0,
                 all.spawned / 10.0);
    for (int p = 0; p < FrameParts::COUNT; ++p) {
        std::string name = PART_NAMES[p];
        std::replace(name.begin(), name.end(), ' ', '_');
        state.counters[name + "_slow_ms"] = slowest.ms[p];
        state.counters[name + "_p50_ms"] = median.ms[p];
    }
}
BENCHMARK(BM_StressPhases)->Arg(1000)->Arg(3000)->Iterations(TIMED_FRAMES)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The steady fight of 1000 for a count of instructions: `make bench-instr` runs it under callgrind
// counting only its timed frames, 2 s of game (the crowd steps every other frame).
void BM_StressInstr(benchmark::State& state) { RunFight(state, true, WARM_UP_SECONDS); }
BENCHMARK(BM_StressInstr)->Arg(1000)->Arg(3000)->Iterations(INSTR_FRAMES)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The soldier alone against them: fewer kills, so the crowd presses closest.
void BM_StressFrameNoTurrets(benchmark::State& state) { RunFight(state, false, WARM_UP_SECONDS); }
BENCHMARK(BM_StressFrameNoTurrets)->Arg(1000)->Iterations(TIMED_FRAMES)->Repetitions(1)->Unit(benchmark::kMillisecond);

// The crowd running in, before it reaches the soldier.
void BM_StressApproach(benchmark::State& state) { RunFight(state, true, APPROACH_WARM_UP_SECONDS); }
BENCHMARK(BM_StressApproach)->Arg(1000)->Iterations(TIMED_FRAMES)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace
