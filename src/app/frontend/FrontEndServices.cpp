#include "app/frontend/FrontEndServices.h"

namespace App {

std::shared_ptr<Platform::ScriptedKeyboard> InstallServices(RunMode mode) {
    Platform::Services s;
    s.log = std::make_shared<Platform::StdoutLog>();
    auto keyboard = std::make_shared<Platform::ScriptedKeyboard>();
    s.keyboard = keyboard;
    // The desktop has no vibration motor and is taken to be online.
    s.haptics = std::make_shared<Platform::RecordingHaptics>();
    s.reachability = std::make_shared<Platform::FixedReachability>(Platform::Reachability::ViaLocalAreaNetwork);
    if (mode == RunMode::Windowed) {
        s.clock = std::make_shared<Platform::SystemClock>();
        s.random = std::make_shared<Platform::Random>(static_cast<std::uint32_t>(s.clock->NowMilliseconds()));
        s.preferences = std::make_shared<Platform::MemoryPreferenceStore>();
    } else {
        s.clock = std::make_shared<Platform::FixedClock>(HEADLESS_CLOCK_MS);
        s.random = std::make_shared<Platform::Random>(static_cast<std::uint32_t>(HEADLESS_CLOCK_MS));
        // A scripted run must not move the player's own saved progress.
        s.preferences = std::make_shared<Platform::MemoryPreferenceStore>();
    }
    Platform::Services::Install(s);
    return keyboard;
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
