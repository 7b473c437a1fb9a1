#pragma once
// Outside services behind interfaces, installed in one place, one set per run (platform/RunState.h).
// The front ends install the real ones; tests install the test ones (Services::InstallForTests)
// and read what the game produced.
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Platform {

class Audio;
class NavMeshStore;
class RecordingAudio;

/// Integers by string key.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    /// The stored value, or `fallback` when the key was never written.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    /// Writes in memory; Save makes it last.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Makes every write so far last across runs.
    virtual void Save() = 0;
};

/// Kept in memory; counts saves.
class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(std::string_view key, int fallback = 0) const override;
    bool HasKey(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Save() override;
    /// The values as last saved.
    const std::map<std::string, int, std::less<>>& Saved() const { return saved; }
    const std::map<std::string, int, std::less<>>& Values() const { return values; }
    int SaveCount() const { return saves; }

private:
    std::map<std::string, int, std::less<>> values;
    std::map<std::string, int, std::less<>> saved;
    int saves = 0;
};

/// A plain sequence of text lines.
/// How much a log line matters. Lines below the threshold (SetLogThreshold) are dropped before
/// they reach the log; the level never changes a line's words.
enum class LogLevel { Debug, Info, Warning, Error };

/// "debug", "info", "warning" or "error".
std::string_view LogLevelName(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Line(std::string_view text) = 0;
    /// A line of `level`; a log that does not tell levels apart writes it as any other line.
    virtual void Write(LogLevel level, std::string_view text) { Line(text); }
};

/// Standard output, errors to standard error.
class StdoutLog : public LogSink {
public:
    void Line(std::string_view text) override;
    void Write(LogLevel level, std::string_view text) override;
};

class MemoryLog : public LogSink {
public:
    void Line(std::string_view text) override { lines.emplace_back(text); }
    const std::vector<std::string>& Lines() const { return lines; }
    /// True when some line equals `text`.
    bool Contains(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
};

/// Wall-clock milliseconds, used to seed generators.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t NowMilliseconds() const = 0;
};

class SystemClock : public Clock {
public:
    std::int64_t NowMilliseconds() const override;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(std::int64_t ms = 1000) : ms(ms) {}
    std::int64_t NowMilliseconds() const override { return ms; }
    void Set(std::int64_t value) { ms = value; }

private:
    std::int64_t ms;
};

/// Seedable random numbers.
class Random {
public:
    explicit Random(std::uint32_t seed = 12345u) : engine(seed) {}
    /// A generator seeded from the clock service's milliseconds (the same clock, the same numbers).
    static Random SeededFromClock(const Clock& clock);
    void Seed(std::uint32_t seed) { engine.seed(seed); }
    /// Uniform integer in [min, max); `min` when the range is empty.
    int Range(int min, int max);
    /// Uniform float in [min, max].
    float Range(float min, float max);
    /// Uniform point inside the unit circle.
    Vec2 InsideUnitCircle();

private:
    std::mt19937 engine;
};

enum class Key { Space, Backspace, Escape, F11, F12, W, A, S, D, Up, Down, Left, Right, Count };

/// Keys that went down this frame.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    virtual bool WentDown(Key key) const = 0;
};

/// Test and front-end keyboard: the front end presses keys, then clears them after the frame.
class ScriptedKeyboard : public Keyboard {
public:
    bool WentDown(Key key) const override { return down[static_cast<int>(key)]; }
    void Press(Key key) { down[static_cast<int>(key)] = true; }
    void EndFrame() { for (bool& d : down) d = false; }

private:
    bool down[static_cast<int>(Key::Count)] = {};
};

enum class HapticType { Selection, Success, Failure, LightImpact };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticType type) = 0;
};

/// Records every feedback it was asked for; the desktop has no motor, so it serves there too.
class RecordingHaptics : public Haptics {
public:
    void Play(HapticType type) override { played.push_back(type); }
    const std::vector<HapticType>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::vector<HapticType> played;
};

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };

class NetworkReachability {
public:
    virtual ~NetworkReachability() = default;
    virtual Reachability Get() const = 0;
};

class FixedReachability : public NetworkReachability {
public:
    explicit FixedReachability(Reachability r = Reachability::ViaLocalAreaNetwork) : value(r) {}
    Reachability Get() const override { return value; }
    void Set(Reachability r) { value = r; }

private:
    Reachability value;
};

/// The installed services.
struct Services {
    std::shared_ptr<PreferenceStore> preferences;
    std::shared_ptr<LogSink> log;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<Random> random;
    std::shared_ptr<Keyboard> keyboard;
    std::shared_ptr<Haptics> haptics;
    std::shared_ptr<NetworkReachability> reachability;
    /// Sound output; null plays nothing (see CurrentAudio).
    std::shared_ptr<Audio> audio;
    /// Built navigation meshes kept between runs; null builds every mesh.
    std::shared_ptr<NavMeshStore> navMeshes;

    /// The services in use.
    static Services& Get();
    /// Replaces the services in use.
    static void Install(Services services);
    /// Installs memory preferences, a memory log, a fixed clock, a seeded random source, a
    /// scripted keyboard, recording haptics, a fixed reachability and a recording audio output;
    /// returns them typed.
    struct TestSet {
        std::shared_ptr<MemoryPreferenceStore> preferences;
        std::shared_ptr<MemoryLog> log;
        std::shared_ptr<FixedClock> clock;
        std::shared_ptr<Random> random;
        std::shared_ptr<ScriptedKeyboard> keyboard;
        std::shared_ptr<RecordingHaptics> haptics;
        std::shared_ptr<FixedReachability> reachability;
        std::shared_ptr<RecordingAudio> audio;
    };
    static TestSet InstallForTests(std::uint32_t seed = 12345u);
};

/// Writes one line of `level` to the installed log, unless it is below the threshold.
void Log(LogLevel level, std::string_view text);
/// Writes one line of level Info.
void Log(std::string_view text);
/// printf's text, for log lines with numbers in them.
[[gnu::format(printf, 1, 2)]] std::string Printf(const char* format, ...);
/// The least level a line needs to be written: Info unless the command line said otherwise.
void SetLogThreshold(LogLevel level);
LogLevel LogThreshold();

}  // namespace Platform
