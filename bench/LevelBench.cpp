// The shipped levels as the player meets them: loading each one (its objects and its navigation
// mesh), a frame of the heaviest one at its busiest, memory over many loads, and the headless
// game's resident memory. The level list is read at run time, so new levels join by themselves.
// Run: build/bin/bench_LevelBench
#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FrameTiming.h"
#include "LevelPlay.h"
#include "app/frontend/MainScene.h"
#include "progress/Constants.h"
#include "platform/RunState.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshGeometry.h"
#include "platform/NavMeshStore.h"
#include "platform/Navigation.h"
#include "platform/NavigationSurface.h"
#include "platform/Services.h"
#include "turrets/ConstructionLevelOption.h"
#include "flow/Zone.h"
#include "ui/InteractableItemsManager.h"

namespace {

// Frames timed from the peak before the level is played to it again: a third of a second, in
// which the fight stays about as busy.
constexpr long PEAK_WINDOW = 20;
constexpr int MEMORY_LOADS = 500;

struct Heaviest {
    int index = -1;
    Bench::Peak peak;
};

/// The level with the busiest peak, found once per process by playing every level through.
const Heaviest& HeaviestLevel() {
    static const Heaviest heaviest = [] {
        Heaviest best;
        const int count = Bench::LevelRun::LevelCount();
        for (int i = 0; i < count; ++i) {
            const Bench::Peak peak = Bench::FindPeak(i);
            if (best.index < 0 || peak.load.BusierThan(best.peak.load)) best = {i, peak};
        }
        return best;
    }();
    return heaviest;
}

/// A fresh game of the heaviest level, played up to the frame before its peak.
std::unique_ptr<Bench::LevelRun> PlayToPeak(const Heaviest& heaviest) {
    auto run = std::make_unique<Bench::LevelRun>(heaviest.index);
    while (!run->Done() && run->Frames() + 1 < heaviest.peak.frame) run->Frame();
    return run;
}

void BM_LevelPeakFrame(benchmark::State& state) {
    const Heaviest& heaviest = HeaviestLevel();
    if (heaviest.index < 0) {
        state.SkipWithError("no level in the list");
        return;
    }
    auto run = PlayToPeak(heaviest);
    long timed = 0;
    Bench::FightLoad seen;
    for (auto _ : state) {
        if (timed == PEAK_WINDOW || run->Done()) {
            state.PauseTiming();
            run = PlayToPeak(heaviest);
            timed = 0;
            state.ResumeTiming();
        }
        run->Frame();
        if (timed++ == 0) {
            state.PauseTiming();
            seen = run->Load();
            state.ResumeTiming();
        }
    }
    state.counters["level"] = heaviest.index;
    state.counters["peakFrame"] = static_cast<double>(heaviest.peak.frame);
    state.counters["enemies"] = seen.aliveEnemies;
    state.counters["turrets"] = seen.builtTurrets;
    state.counters["firing"] = seen.firingTurrets;
}
BENCHMARK(BM_LevelPeakFrame)->Unit(benchmark::kMicrosecond)->Iterations(2000);

/// The main scene, loaded once, whose level manager loads levels on demand.
struct LoadedGame {
    std::shared_ptr<Platform::ScriptedKeyboard> keyboard;
    Platform::Scene scene;
    Gameplay::LevelManager* manager = nullptr;
    Gameplay::InteractableItemsManager* items = nullptr;

    LoadedGame() {
        keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<Bench::QuietLog>(), 1);
        Platform::RunStatics::ResetAll();
        App::MainScene main;
        if (!main.Load(scene, App::ScreenSize{})) return;
        scene.Tick(Bench::FRAME_TIME);  // the game's first frame loads its first level
        manager = scene.FindObjectOfType<Gameplay::LevelManager>();
        items = scene.FindObjectOfType<Gameplay::InteractableItemsManager>();
    }

    /// True when the main scene loaded; otherwise the benchmark is skipped with an error.
    bool Ready(benchmark::State& state) const {
        if (!manager) state.SkipWithError("the main scene did not load");
        return manager != nullptr;
    }

    /// Replaces the current level by list entry `index` and runs the frame that builds its mesh.
    /// The floating items go first, as the game controller clears them whenever a level ends.
    void Load(int index) {
        if (items) items->Clear(true);
        Platform::Services::Get().preferences->SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER,
                                                      index);
        manager->LoadLevel();
        scene.Tick(Bench::FRAME_TIME);
    }
};

// One level load: the old level's objects go, the new one's are instantiated, its navigation
// mesh is built, and the first frame runs.
void BM_LevelLoad(benchmark::State& state) {
    LoadedGame game;
    if (!game.Ready(state)) return;
    const int index = static_cast<int>(state.range(0));
    for (auto _ : state) game.Load(index);
    state.counters["objects"] = static_cast<double>(game.scene.ObjectCount());
}

// Loads counted by BM_LevelLoadInstr, after as many untimed ones to reach the steady state.
constexpr int INSTR_LOADS = 10;

// The same loads for a count of instructions: under callgrind started with --instr-atstart=no
// only the timed loads are counted (divide the total by INSTR_LOADS):
//   valgrind --tool=callgrind --instr-atstart=no build/bin/bench_LevelBench --benchmark_filter='BM_LevelLoadInstr/8$'
void BM_LevelLoadInstr(benchmark::State& state) {
    LoadedGame game;
    if (!game.Ready(state)) return;
    const int index = static_cast<int>(state.range(0));
    for (int i = 0; i < INSTR_LOADS; ++i) game.Load(index);
    CALLGRIND_START_INSTRUMENTATION;
    for (auto _ : state) game.Load(index);
    CALLGRIND_STOP_INSTRUMENTATION;
    state.counters["objects"] = static_cast<double>(game.scene.ObjectCount());
}

using Bench::Percentile;
using Bench::ThreadMs;

// The zone's state as its build phase ends: the barriers of the zone before blown away (gone, as
// the game destroys them), the turrets of this zone standing (their first type's first level).
void EndBuildPhase(Gameplay::Level& level, int zone) {
    const auto& zones = level.Zones();
    if (zone > 0)
        for (const auto& barrier : zones[static_cast<std::size_t>(zone - 1)]->BarriesOfZone)
            if (barrier) barrier->SetActive(false);
    for (const auto& site : zones[static_cast<std::size_t>(zone)]->Constructions) {
        if (!site || site->ConstructionLevelOptions().empty()) continue;
        const auto& levels = site->ConstructionLevelOptions().front().LevelOptions;
        if (!levels.empty() && levels.front() && levels.front()->Container) levels.front()->Container->SetActive(true);
    }
}

// The mesh rebuilt after each build phase of one level, zone after zone as the level is played
// (the turrets just built, the barriers blown before), the level loaded afresh (untimed) before
// its first zone each round. Processor time of the thread.
void BM_NavMeshRebuild(benchmark::State& state) {
    LoadedGame game;
    if (!game.Ready(state)) return;
    const int index = static_cast<int>(state.range(0));
    std::vector<double> rebuildMs;
    long iteration = 0;
    int zones = 0, obstacles = 0;
    Gameplay::Level* level = nullptr;
    Platform::NavigationSurface* surface = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        if (!level || iteration % zones == 0) {
            game.Load(index);
            level = game.manager->CurrentLevel();
            surface = level ? level->Object().GetComponent<Platform::NavigationSurface>() : nullptr;
            zones = level ? level->ZonesCount() : 0;
            if (!surface || zones == 0) {
                state.SkipWithError("the level has no navigation surface or no zone");
                return;
            }
        }
        EndBuildPhase(*level, static_cast<int>(iteration++ % zones));
        state.ResumeTiming();
        const double start = ThreadMs();
        surface->BuildNavMesh();
        rebuildMs.push_back(ThreadMs() - start);
        const Platform::NavMesh* mesh = game.scene.Navigation().Mesh();
        obstacles = std::max(obstacles, mesh ? mesh->ObstacleCount() : 0);
    }
    double sum = 0.0;
    for (double ms : rebuildMs) sum += ms;
    state.counters["p50_ms"] = Percentile(rebuildMs, 0.5);
    state.counters["p90_ms"] = Percentile(rebuildMs, 0.9);
    state.counters["p99_ms"] = Percentile(rebuildMs, 0.99);
    state.counters["max_ms"] = rebuildMs.empty() ? 0.0 : *std::max_element(rebuildMs.begin(), rebuildMs.end());
    state.counters["mean_ms"] = rebuildMs.empty() ? 0.0 : sum / static_cast<double>(rebuildMs.size());
    state.counters["obstacles"] = obstacles;
    state.counters["zones"] = zones;
}

// The mesh work of a level load alone: the level's geometry gathered from its sources and its
// mesh read from the game's store (warm after the first load), installed in a new tile cache.
void BM_NavMeshLoad(benchmark::State& state) {
    LoadedGame game;
    if (!game.Ready(state)) return;
    game.Load(static_cast<int>(state.range(0)));
    Gameplay::Level* level = game.manager->CurrentLevel();
    auto* surface = level ? level->Object().GetComponent<Platform::NavigationSurface>() : nullptr;
    if (!surface) {
        state.SkipWithError("the level has no navigation surface");
        return;
    }
    Platform::NavMeshStore* store = Platform::Services::Get().navMeshes.get();
    int polygons = 0;
    for (auto _ : state) {
        const auto mesh = Platform::NavMesh::Obtain(surface->CollectGeometry(), surface->Settings(), store);
        polygons = mesh ? mesh->PolygonCount() : 0;
    }
    state.counters["polygons"] = polygons;
}

/// Resident memory of this process in MB.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// 500 level loads, round the list, in one process: memory after the first round against memory
// after the last. Growth here is a leak a long play session would feel.
void BM_LevelLoadMemory(benchmark::State& state) {
    for (auto _ : state) {
        LoadedGame game;
        const int count = game.manager ? game.manager->LevelsCount() : 0;
        if (count == 0) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        for (int i = 0; i < count; ++i) game.Load(i);
        const double before = ResidentMegabytes();
        for (int i = 0; i < MEMORY_LOADS; ++i) game.Load(i % count);
        const double after = ResidentMegabytes();
        state.counters["loads"] = MEMORY_LOADS;
        state.counters["rssBeforeMB"] = before;
        state.counters["rssAfterMB"] = after;
        state.counters["growthMB"] = after - before;
    }
}
BENCHMARK(BM_LevelLoadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The headless game as `make autoplay` runs it, in a child process: its peak resident memory.
void BM_HeadlessGameMemory(benchmark::State& state) {
    const std::filesystem::path autoplay = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "autoplay";
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child == 0) {
            if (std::FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
            ::execl(autoplay.c_str(), autoplay.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) == 127) {
            state.SkipWithError("autoplay did not run");
            return;
        }
        state.counters["peakRssMB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
        state.counters["exitCode"] = WEXITSTATUS(status);
    }
}
BENCHMARK(BM_HeadlessGameMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // One load benchmark per shipped level, however many the list holds today.
    const int count = Bench::LevelRun::LevelCount();
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_LevelLoad", BM_LevelLoad)->Arg(i)->Unit(benchmark::kMillisecond);
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_LevelLoadInstr", BM_LevelLoadInstr)
            ->Arg(i)
            ->Iterations(INSTR_LOADS)
            ->Unit(benchmark::kMillisecond);
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_NavMeshLoad", BM_NavMeshLoad)->Arg(i)->Unit(benchmark::kMicrosecond);
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_NavMeshRebuild", BM_NavMeshRebuild)
            ->Arg(i)
            ->Iterations(240)
            ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
