#pragma once
// The one place the front ends install the real outside services.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/Services.h"

namespace App {

enum class RunMode {
    Windowed,  // a person plays: saved progress in the user's data folder, the wall clock
    Headless,  // the scripted run: progress kept in memory, a fixed clock, so runs repeat exactly
};

/// Seed of the headless run's clock and random source.
constexpr std::int64_t HEADLESS_CLOCK_MS = 20240101;

/// Installs log, clock, random source, keyboard, haptics, reachability and preferences for
/// `mode`; returns the keyboard the front end presses keys on. The log goes in first, so that
/// a preference file found broken while loading is reported there. Lines go to `log`, or to
/// standard output when it is null. A headless run with another `seed` gets another clock and
/// random source, the same on every run.
std::shared_ptr<Platform::ScriptedKeyboard> InstallServices(RunMode mode,
                                                            std::shared_ptr<Platform::LogSink> log = nullptr,
                                                            std::uint32_t seed = 0);

/// Makes the player's progress last: saves the installed preference store. Called at a clean exit.
void SavePreferences();

/// The folder of the authored data: ./data when there is one, else the one the build was made
/// from; empty when neither exists.
std::filesystem::path FindDataFolder();

}  // namespace App
