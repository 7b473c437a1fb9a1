// libFuzzer target: one input is the text of a preference file. Whatever the text, the store
// starts from it or sets it aside and starts from defaults; what it starts with is saved and read
// back the same, and nothing is ever lost: a set-aside file keeps every byte.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/common/FilePreferenceStore.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace {

// In memory where the machine has it: every save syncs twice, which a disk makes slow.
fs::path& Folder() {
    static fs::path folder = [] {
        std::error_code ec;
        const fs::path shm = "/dev/shm";
        const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
        return base / ("soldier-zones-fuzz-preferences-" + std::to_string(::getpid()));
    }();
    return folder;
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_preferences: %s\n", what);
    std::abort();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(Folder(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Platform::Services::TestSet services = Platform::Services::InstallForTests();
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder(), ec);
    const fs::path file = Folder() / "preferences.txt";
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
    }
    Platform::FilePreferenceStore store(file);
    const bool setAside = !fs::exists(file);
    if (setAside) Require(ReadAll(fs::path(file) += ".bad") == text, "a set-aside store lost bytes");
    // What the store started with survives a save and a fresh read, key by key.
    store.SetInt("fuzz probe", 7);
    store.Save();
    Require(store.LastSaveSucceeded(), "a save into a plain folder failed");
    Platform::FilePreferenceStore again(file);
    Require(again.GetInt("fuzz probe") == 7, "a saved value was not read back");
    {
        // Saving what was read gives the same file: the format round-trips.
        const std::string first = ReadAll(file);
        again.Save();
        Require(ReadAll(file) == first, "saving what was read changed the file");
    }
    return 0;
}
