/*
 * Gives the program one installed set of services, reached through Services::Get, and implements
 * several simple ones in memory or on the standard library. Installed holds the set; Install
 * overwrites it, and InstallForTests fills it with objects the caller also keeps. Log messages
 * must pass the level threshold before they reach the installed log, which must not be null.
 */
#include "platform/Services.h"

#include "platform/Audio.h"
#include "platform/RunState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <iostream>

namespace Platform {

int MemoryPreferenceStore::GetInt(std::string_view key, int fallback) const {
    const auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { values[std::string(key)] = value; }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it != values.end()) values.erase(it);
}

// Snapshots the whole map, so later SetInt or DeleteKey calls alter only `values` until the next
// Save.
void MemoryPreferenceStore::Save() {
    saved = values;
    ++saves;
}

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

void StdoutLog::Line(std::string_view text) { std::cout << text << '\n' << std::flush; }

void StdoutLog::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) {
        // Flushes standard output first so that earlier lines come before the error when both
        // streams share a terminal.
        std::cout << std::flush;
        std::cerr << text << '\n' << std::flush;
    } else {
        Line(text);
    }
}

bool MemoryLog::Contains(std::string_view text) const {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::int64_t SystemClock::NowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Random Random::SeededFromClock(const Clock& clock) {
    const auto ms = static_cast<std::uint64_t>(clock.NowMilliseconds());
    // Folds the high half into the low one before the cut to 32 bits: 0x100000005 becomes 5 ^ 1 =
    // 4.
    return Random(static_cast<std::uint32_t>(ms ^ (ms >> 32)));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so max - 1 keeps `max` out: Range(0, 3) gives 0, 1 or
    // 2.
    return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine);
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Math::PI);
    // The root spreads points evenly by area: a draw below 0.25 gives a radius below 0.5, and that
    // inner disc is a quarter of the area.
    const float radius = std::sqrt(Range(0.0f, 1.0f));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

namespace {
LogLevel threshold = LogLevel::Info;

Services Defaults() {
    Services s;
    s.preferences = std::make_shared<MemoryPreferenceStore>();
    s.log = std::make_shared<StdoutLog>();
    s.clock = std::make_shared<SystemClock>();
    s.random = std::make_shared<Random>();
    s.keyboard = std::make_shared<ScriptedKeyboard>();
    s.haptics = std::make_shared<RecordingHaptics>();
    s.reachability = std::make_shared<FixedReachability>();
    s.audio = std::make_shared<SilentAudio>();
    return s;
}

// Each run has its own services (platform/RunState.h); the front end installs them, so a reset of
// the run's statics leaves them as they are.
Services& Installed() {
    static Services services;
    // A static's initializer registers the reset once, on the first call; the lambda needs no
    // capture because `services` is static.
    static const bool RUN_STATICS = RunStatics::Install([] { services = Defaults(); }, services);
    (void)RUN_STATICS;
    return services;
}
}  // namespace

Services& Services::Get() { return Installed(); }

void Services::Install(Services services) { Installed() = std::move(services); }

Services::TestSet Services::InstallForTests(std::uint32_t seed) {
    TestSet t{std::make_shared<MemoryPreferenceStore>(), std::make_shared<MemoryLog>(),
              std::make_shared<FixedClock>(), std::make_shared<Random>(seed),
              std::make_shared<ScriptedKeyboard>(), std::make_shared<RecordingHaptics>(),
              std::make_shared<FixedReachability>(), std::make_shared<RecordingAudio>()};
    Install(Services{t.preferences, t.log, t.clock, t.random, t.keyboard, t.haptics, t.reachability, t.audio,
                     nullptr});
    // The threshold lives outside the services, so Install leaves it alone and an earlier test's
    // level would carry over.
    SetLogThreshold(LogLevel::Info);
    return t;
}

void Log(LogLevel level, std::string_view text) {
    if (level < threshold) return;
    Installed().log->Write(level, text);
}

void Log(std::string_view text) { Log(LogLevel::Info, text); }

std::string Printf(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    // The first pass only measures and uses up `args`, hence the copy for the second. "%d" with 42
    // measures 2, and size() + 1 leaves room for the terminator; a failed or empty result returns
    // an empty string.
    const int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

void SetLogThreshold(LogLevel level) { threshold = level; }

LogLevel LogThreshold() { return threshold; }

}  // namespace Platform
