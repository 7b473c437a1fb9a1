// Heap allocations in a steady frame, where nothing spawns or fires: the shipped levels while
// the soldier stands at the start before building. A frame like that should allocate nothing;
// allocations there are the per-frame lists and strings that slow a phone down. This file counts
// every operator new of its own process, so it is an executable of its own.
// Run: build/bin/bench_AllocBench
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "LevelPlay.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, std::align_val_t align) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

// Seconds the level runs before counting: its first frame, the mesh, the items' fades.
constexpr float SETTLE_SECONDS = 1.0f;

// The game at one level, ticked without input: the soldier waits at the start, no site is built,
// no wave comes. Each iteration is one frame; the counter is allocations per frame.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    Bench::LevelRun run(static_cast<int>(state.range(0)));
    Platform::Scene* scene = run.GetScene();
    if (!run.Started() || !scene) {
        state.SkipWithError("the game did not start");
        return;
    }
    // The automatic player would walk to a site; ticking the scene alone keeps the soldier still.
    run.Frame();  // the player's first frame starts the game at its level
    scene = run.GetScene();
    for (int i = 0; i < static_cast<int>(SETTLE_SECONDS / Bench::FRAME_TIME); ++i) scene->Tick(Bench::FRAME_TIME);
    const long before = allocations.load();
    for (auto _ : state) scene->Tick(Bench::FRAME_TIME);
    const long counted = allocations.load() - before;
    state.counters["allocsPerFrame"] =
        benchmark::Counter(static_cast<double>(counted) / static_cast<double>(state.iterations()));
    state.counters["objects"] = static_cast<double>(scene->ObjectCount());
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // One run per shipped level, however many the list holds today.
    const int count = Bench::LevelRun::LevelCount();
    for (int i = 0; i < count; ++i)
        benchmark::RegisterBenchmark("BM_SteadyFrameAllocations", BM_SteadyFrameAllocations)
            ->Arg(i)
            ->Iterations(600)
            ->Unit(benchmark::kMicrosecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
