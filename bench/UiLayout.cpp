// Cost of laying out and hit-testing a screen the size of ours: three screens of widgets plus
// a world-anchored item per turret site. The renderer lays out once per frame; UiInput keeps its
// list of the widgets that take presses while the scene's UI revision stays, so a press on an
// unchanged screen searches the list and one after a change (a site item following its site)
// lays the screen out again.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/UiInput.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"

using namespace Platform;

namespace {

const Vec2 SCREEN{1080.0f, 1920.0f};

// `panels` panels of `widgets` buttons each, every button with an image and a caption.
void BuildScreen(Scene& scene, int panels, int widgets) {
    SceneObject* root = scene.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    for (int p = 0; p < panels; ++p) {
        SceneObject* panel = scene.CreateObject("panel " + std::to_string(p), root);
        UiRect* r = panel->AddComponent<UiRect>();
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        panel->AddComponent<PanelGroup>()->SetBlocksPointerHits(p % 2 == 0);
        for (int w = 0; w < widgets; ++w) {
            SceneObject* button = scene.CreateObject("button", panel);
            UiRect* b = button->AddComponent<UiRect>();
            b->SetAnchoredPosition({float(w * 37 % 900) - 450.0f, float(w * 53 % 1700) - 850.0f});
            button->AddComponent<Image>();
            scene.CreateObject("caption", button)->AddComponent<Text>();
        }
    }
}

void BM_LayoutElements(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, 8, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(UiLayout::Elements(scene, SCREEN));
    state.SetItemsProcessed(state.iterations() * 8 * state.range(0));
}
BENCHMARK(BM_LayoutElements)->Arg(10)->Arg(40);

void BM_HitTest(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, 8, static_cast<int>(state.range(0)));
    UiInput input(scene);
    input.SetScreenSize(SCREEN);
    for (auto _ : state) benchmark::DoNotOptimize(input.HitTest({540.0f, 960.0f}));
}
BENCHMARK(BM_HitTest)->Arg(10)->Arg(40);

// Every press after a widget moved: the list is made again.
void BM_HitTestAfterAChange(benchmark::State& state) {
    Scene scene;
    BuildScreen(scene, 8, static_cast<int>(state.range(0)));
    SceneObject* item = scene.CreateObject("site item", scene.Roots().front());
    UiRect* rect = item->AddComponent<UiRect>();
    item->AddComponent<Image>();
    UiInput input(scene);
    input.SetScreenSize(SCREEN);
    float x = 0.0f;
    for (auto _ : state) {
        x = x > 500.0f ? 0.0f : x + 1.0f;
        rect->SetScreenPosition({x, 100.0f});
        benchmark::DoNotOptimize(input.HitTest({540.0f, 960.0f}));
    }
}
BENCHMARK(BM_HitTestAfterAChange)->Arg(10)->Arg(40);

}  // namespace
