// Hot paths of the engine core: event raises, the frame loop, routine resumption, tag queries
// and tweens. Run: build/bin/bench_EngineBench
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/Event.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

using namespace Platform;

namespace {

// Seconds passed to every timed tick and tween step here.
constexpr float FRAME = 1.0f / 60.0f;

struct Raiser {
    Event<Raiser, int> OnHit;
    void Hit(int damage) { OnHit.Raise(damage); }
};

struct Listener : Lifetime {
    int total = 0;
    void Raiser_OnHit(int damage) { total += damage; }
};

void BM_EventRaise(benchmark::State& state) {
    Raiser raiser;
    // The vector has its full size before the first Subscribe and never grows, so the addresses
    // handed to the event stay valid.
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    for (Listener& l : listeners) raiser.OnHit.Subscribe(&l, &Listener::Raiser_OnHit);
    for (auto _ : state) raiser.Hit(1);
    // Reading a total keeps the additions from being optimised away.
    benchmark::DoNotOptimize(listeners.front().total);
}
BENCHMARK(BM_EventRaise)->Arg(1)->Arg(10);

struct Idle : Component {};

void BM_SceneTickIdleComponents(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("idle")->AddComponent<Idle>();
    scene.Tick(FRAME);  // every Start behind us
    for (auto _ : state) scene.Tick(FRAME);
    // Items are components ticked, so the rate reads per component and not per frame.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SceneTickIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Looper : Component {
    int frames = 0;
    // Never finishes: each pass suspends at co_await, which makes one resumption per frame.
    // Without that wait the loop would never give control back.
    Routine EveryFrame() {
        for (;;) {
            ++frames;
            co_await NextFrame();
        }
    }
    void Start() override { StartRoutine(EveryFrame()); }
};

void BM_RoutinesWaitingNextFrame(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("looper")->AddComponent<Looper>();
    // Untimed, so that Start and the launch of the routines stay out of the figure and the loop
    // measures resumptions.
    scene.Tick(FRAME);
    for (auto _ : state) scene.Tick(FRAME);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutinesWaitingNextFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TagQuery(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 10000; ++i) {
        SceneObject* o = scene.CreateObject("object");
        // Every tenth object, from 0 to 9990, gets the tag: 1000 matches among 10000.
        if (i % 10 == 0) o->SetTag("Enemy");
    }
    for (auto _ : state) {
        auto found = scene.FindObjectsWithTag("Enemy");
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_TagQuery)->Unit(benchmark::kMicrosecond);

void BM_TweensAdvance(benchmark::State& state) {
    Scene scene;
    std::vector<SceneObject*> objects;
    for (int i = 0; i < state.range(0); ++i) objects.push_back(scene.CreateObject("item"));
    for (auto _ : state) {
        // At 60 frames a second a tween of 1e6 seconds lasts about 60 million frames, so in
        // practice only the first iteration starts any.
        state.PauseTiming();
        // Long tweens, restarted outside the timing so each frame writes every one of them.
        if (scene.Tweens().Count() == 0)
            for (SceneObject* o : objects) Tweens::Scale(*o, Vec3(2.0f), 1e6f);
        state.ResumeTiming();
        // Advances the tweens directly instead of through Scene::Tick, so the rest of a frame is
        // not timed.
        scene.Tweens().Advance(FRAME);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweensAdvance)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
