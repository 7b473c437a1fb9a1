#pragma once
// The one place the front ends install the real outside services.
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
/// `mode`; returns the keyboard the front end presses keys on.
std::shared_ptr<Platform::ScriptedKeyboard> InstallServices(RunMode mode);

/// The folder of the authored data: ./data when there is one, else the one the build was made
/// from; empty when neither exists.
std::filesystem::path FindDataFolder();

}  // namespace App
