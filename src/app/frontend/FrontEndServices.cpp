#include "app/frontend/FrontEndServices.h"

#include "app/common/FileNavMeshStore.h"
#include "app/common/FilePreferenceStore.h"
#include "app/common/SystemNetworkReachability.h"

namespace App {

namespace {
// Only the log, so that whatever the next services say while they are made has somewhere to go.
void InstallLogFirst(const std::shared_ptr<Platform::LogSink>& log) {
    Platform::Services first = Platform::Services::Get();
    first.log = log;
    Platform::Services::Install(first);
}
// The player's file in their data folder; without one, progress lasts as long as the game runs.
std::shared_ptr<Platform::PreferenceStore> WindowedPreferences() {
    const std::filesystem::path file = Platform::FilePreferenceStore::DefaultFile();
    if (!file.empty()) return std::make_shared<Platform::FilePreferenceStore>(file);
    Platform::Log(Platform::LogLevel::Warning, "Preferences: no user data folder (neither XDG_DATA_HOME nor HOME is an absolute path); "
                  "progress is kept only while the game runs");
    return std::make_shared<Platform::MemoryPreferenceStore>();
}
}  // namespace

std::shared_ptr<Platform::ScriptedKeyboard> InstallServices(RunMode mode, std::shared_ptr<Platform::LogSink> log,
                                                            std::uint32_t seed) {
    Platform::Services s;
    s.log = log ? std::move(log) : std::make_shared<Platform::StdoutLog>();
    InstallLogFirst(s.log);
    auto keyboard = std::make_shared<Platform::ScriptedKeyboard>();
    s.keyboard = keyboard;
    // The desktop has no vibration motor.
    s.haptics = std::make_shared<Platform::RecordingHaptics>();
    if (mode == RunMode::Windowed) {
        s.clock = std::make_shared<Platform::SystemClock>();
        s.random = std::make_shared<Platform::Random>(static_cast<std::uint32_t>(s.clock->NowMilliseconds()));
        s.reachability = std::make_shared<Platform::SystemNetworkReachability>();
        s.preferences = WindowedPreferences();
    } else {
        // Seeds a second apart on the clock, and random sources far apart.
        s.clock = std::make_shared<Platform::FixedClock>(HEADLESS_CLOCK_MS + 1000 * static_cast<std::int64_t>(seed));
        s.random = std::make_shared<Platform::Random>(static_cast<std::uint32_t>(HEADLESS_CLOCK_MS) ^ (seed * 2654435761u));
        // A scripted run must not move the player's own saved progress, nor depend on the network.
        s.reachability = std::make_shared<Platform::FixedReachability>(Platform::Reachability::ViaLocalAreaNetwork);
        s.preferences = std::make_shared<Platform::MemoryPreferenceStore>();
    }
    // Built meshes depend on nothing but the level's geometry, so the headless runs share them too.
    if (const std::filesystem::path meshes = FileNavMeshStore::DefaultFolder(); !meshes.empty())
        s.navMeshes = std::make_shared<FileNavMeshStore>(meshes);
    Platform::Services::Install(s);
    return keyboard;
}

void SavePreferences() {
    if (const auto& preferences = Platform::Services::Get().preferences) preferences->Save();
}

std::filesystem::path FindDataFolder() {
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error) / "data";
    if (!error && std::filesystem::is_directory(here, error)) return here;
#ifdef SOURCE_DATA_DIR
    const std::filesystem::path built = SOURCE_DATA_DIR;
    if (std::filesystem::is_directory(built, error)) return built;
#endif
    return {};
}

}  // namespace App
