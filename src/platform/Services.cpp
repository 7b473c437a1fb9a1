#include "platform/Services.h"

#include "platform/Audio.h"
#include "platform/RunState.h"

#include <algorithm>
#include <chrono>
#include <cmath>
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

void MemoryPreferenceStore::Save() {
    saved = values;
    ++saves;
}

void StdoutLog::Line(std::string_view text) { std::cout << text << '\n' << std::flush; }

bool MemoryLog::Contains(std::string_view text) const {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

std::int64_t SystemClock::NowMilliseconds() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

Random Random::SeededFromClock(const Clock& clock) {
    const auto ms = static_cast<std::uint64_t>(clock.NowMilliseconds());
    return Random(static_cast<std::uint32_t>(ms ^ (ms >> 32)));
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(engine);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(engine);
}

Vec2 Random::InsideUnitCircle() {
    const float angle = Range(0.0f, 2.0f * Math::PI);
    const float radius = std::sqrt(Range(0.0f, 1.0f));
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

namespace {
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
    Install(Services{t.preferences, t.log, t.clock, t.random, t.keyboard, t.haptics, t.reachability, t.audio});
    return t;
}

void Log(std::string_view text) { Installed().log->Line(text); }

}  // namespace Platform
