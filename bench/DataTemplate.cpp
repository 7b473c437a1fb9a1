// How long placing a parsed template takes: enemies and shots are instantiated during play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Collider.h"
#include "platform/DataLoader.h"
#include "platform/PlatformTypes.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// Stands in for a gameplay component when templates are timed: it has a reference to an object,
// one to a component, a list of references and a plain number, so the loader and Instantiate meet
// each of these kinds of field.
class Holder : public Component {
public:
    Ref<SceneObject> muzzle;
    Ref<Collider> body;
    std::vector<Ref<SceneObject>> parts;
    float speed = 1.0f;
    static void Describe(TypeBuilder<Holder>& t) {
        t.Field("muzzle", &Holder::muzzle);
        t.Field("body", &Holder::body);
        t.Field("parts", &Holder::parts);
        t.Field("speed", &Holder::speed);
    }
};

// An enemy-sized template: a root with a collider and a component holding references, and
// `parts` children.
fs::path WriteEnemy(const fs::path& dataFolder, int parts) {
    // Both lists grow in the same loop, so each path in `refs` has a child of that name. The comma
    // goes before every entry but the first: two parts give "Enemy/Part 0","Enemy/Part 1".
    std::string children;
    std::string refs;
    for (int i = 0; i < parts; ++i) {
        const std::string name = "Part " + std::to_string(i);
        children += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "position": [0, 1, 0],
            "components": [{"type": "SphereCollider", "radius": 0.2}]})";
        refs += std::string(i ? "," : "") + "\"Enemy/" + name + "\"";
    }
    const fs::path file = dataFolder / "enemy.json";
    // The muzzle names Part 0, so `parts` must be at least 1. The stream is a temporary, closed at
    // the end of this statement, so the file is complete before its path is returned.
    std::ofstream(file) << R"({"name": "Enemy", "tag": "Enemy", "layer": 11, "components": [
        {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8},
        {"type": "Holder", "muzzle": "Enemy/Part 0", "body": "Enemy", "speed": 3.5, "parts": [)" +
                               refs + "]}], \"children\": [" + children + "]}";
    return file;
}

void BM_InstantiateTemplate(benchmark::State& state) {
    // The process id keeps runs at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("bench_data_" + std::to_string(::getpid())) / "data";
    fs::create_directories(folder);
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    // The template names this type, so it is registered before anything is loaded.
    registry.AddComponent<Holder>("Holder");
    DataLoader loader(registry);
    std::vector<DataFault> faults;
    const TemplateRef enemy = loader.LoadTemplate(WriteEnemy(folder, static_cast<int>(state.range(0))), faults);
    if (!enemy || !faults.empty()) {
        state.SkipWithError("the template did not load");
        return;
    }
    Scene scene;
    for (auto _ : state) {
        SceneObject* copy = scene.Instantiate(*enemy);
        benchmark::DoNotOptimize(copy);
        // Destroying the copy and ticking the scene are timed along with the placing, so the
        // figure covers the whole round.
        scene.Destroy(copy);
        scene.Tick(0.02f);
    }
    // Items are objects, the root and its children: 4 parts count as 5 per iteration.
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
    fs::remove_all(folder.parent_path());
}
BENCHMARK(BM_InstantiateTemplate)->Arg(4)->Arg(32);

void BM_LoadAndCheckTemplate(benchmark::State& state) {
    const fs::path folder = fs::temp_directory_path() / ("bench_check_" + std::to_string(::getpid())) / "data";
    fs::create_directories(folder);
    TypeRegistry registry;
    RegisterPlatformTypes(registry);
    registry.AddComponent<Holder>("Holder");
    const fs::path file = WriteEnemy(folder, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A new loader each time, so nothing one loader holds carries over to the next; the file
        // is written once, untimed.
        DataLoader loader(registry);
        std::vector<DataFault> faults;
        benchmark::DoNotOptimize(loader.LoadTemplate(file, faults));
    }
    fs::remove_all(folder.parent_path());
}
BENCHMARK(BM_LoadAndCheckTemplate)->Arg(32);

}  // namespace
