// libFuzzer target: one input is the text of a few authored files, scene or templates, as if they
// lay in data/ beside the shipped files (a copy of them, so their template paths reach real
// files). A NUL byte separates the files: the first is data/fuzz/input.json, the next ones
// data/fuzz/t1.json, t2.json ..., so the input can place templates that place each other. Each
// input is checked as check-data checks it, then loaded as the game loads it: a scene into a
// scene, a template instantiated once, and the scene then runs a few frames. Whatever the text,
// the loader must refuse it with faults or build it; it must never crash, hang or leak.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/frontend/FrontEndTypes.h"
#include "platform/DataLoader.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// Where the copy of data/ lives for this process, and the input's own file inside it.
struct Workspace {
    fs::path base;
    fs::path input;
};

Workspace& Space() {
    static Workspace space;
    return space;
}

void RemoveWorkspace() {
    std::error_code ec;
    if (!Space().base.empty()) fs::remove_all(Space().base, ec);
}

// A private copy of the shipped data: the fuzzer's file must not land in the real data/.
bool MakeWorkspace() {
    std::error_code ec;
    const fs::path shm = "/dev/shm";
    const fs::path tmp = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
    Space().base = tmp / ("soldier-zones-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(Space().base, ec);
    fs::create_directories(Space().base / "data", ec);
    if (ec) return false;
    fs::copy(DATA_DIR, Space().base / "data", fs::copy_options::recursive, ec);
    if (ec) return false;
    fs::create_directories(Space().base / "data" / "fuzz", ec);
    Space().input = Space().base / "data" / "fuzz" / "input.json";
    std::atexit(RemoveWorkspace);
    return !ec;
}

// Files an input may hold besides the first; more parts are written into the last one.
constexpr std::size_t MAX_EXTRA_FILES = 4;
// Frames the scene runs once an input built.
constexpr int FRAMES_AFTER_LOAD = 5;

fs::path ExtraFile(std::size_t n) {
    std::string name = "t";
    name.append(std::to_string(n)).append(".json");
    return Space().input.parent_path() / name;
}

void WriteInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts{std::string()};
    for (const char c : text) {
        if (c == '\0' && parts.size() <= MAX_EXTRA_FILES) parts.emplace_back();
        else parts.back() += c;
    }
    for (std::size_t n = 0; n <= MAX_EXTRA_FILES; ++n) {
        const fs::path file = n == 0 ? Space().input : ExtraFile(n);
        std::error_code ec;
        if (n >= parts.size()) {
            fs::remove(file, ec);  // nothing of an earlier input stays behind
            continue;
        }
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(parts[n].data(), static_cast<std::streamsize>(parts[n].size()));
    }
}

void RunFrames(Platform::Scene& scene) {
    for (int i = 0; i < FRAMES_AFTER_LOAD; ++i) scene.Tick(1.0f / 60.0f);
}

// The game's way in: a scene file is loaded whole; a template is loaded and placed once.
void LoadAsTheGameDoes(const Platform::TypeRegistry& registry) {
    Platform::Scene scene;
    Platform::DataLoader loader(registry);
    if (loader.LoadScene(Space().input, scene).empty()) return RunFrames(scene);
    std::vector<Platform::DataFault> faults;
    const Platform::TemplateRef made = loader.LoadTemplate(Space().input, faults);
    if (!made || !faults.empty()) return;
    scene.Instantiate(*made, nullptr);
    RunFrames(scene);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!MakeWorkspace()) {
        std::fprintf(stderr, "fuzz: cannot copy %s into a private folder\n", DATA_DIR);
        std::exit(1);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Fresh services per input, so that nothing one input logged or saved reaches the next.
    const Platform::Services::TestSet services = Platform::Services::InstallForTests();
    const Platform::TypeRegistry& registry = App::SceneTypes();
    WriteInput(data, size);
    {
        Platform::DataLoader checker(registry);
        checker.Check(Space().input);
    }
    LoadAsTheGameDoes(registry);
    return 0;
}
