// build/bin/autoplay: the game without a window, played by the automatic player through the same
// inputs a person uses, with a fixed frame time of 1/60 s as fast as the machine goes. It prints
// the game's log, one line per level and a summary, and exits 0 only when every requested level
// was completed. `autoplay --help` lists the options (declared in app/frontend/CommandLine.cpp).
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/audio/SoundRecorder.h"
#include "app/common/CrashTape.h"
#include "app/common/ResidentMemory.h"
#include "app/common/WorkerProcesses.h"
#include "app/frontend/AutoPlayer.h"
#include "app/frontend/BalanceReport.h"
#include "app/frontend/CommandLine.h"
#include "app/frontend/FrontEndServices.h"
#include "app/frontend/MainScene.h"
#include "app/frontend/ProgressMeter.h"
#include "app/frontend/ScriptedPlayer.h"

namespace {

constexpr float FRAME_TIME = 1.0f / 60.0f;
constexpr int REPORT_SEEDS = 20;
// No run goes on for ever, whatever the data: a day of game time.
constexpr long MAX_FRAMES = 24L * 3600L * 60L;

class NullLog : public Platform::LogSink {
public:
    void Line(std::string_view) override {}
};

// The report's runs play with the game's own lines silenced; the tool's lines (progress, the
// table) go to the log that was there before, between runs and after them.
class SilentRuns {
public:
    SilentRuns() : before(Platform::Services::Get().log) {}
    ~SilentRuns() { Platform::Services::Get().log = before; }
    SilentRuns(const SilentRuns&) = delete;
    SilentRuns& operator=(const SilentRuns&) = delete;

private:
    std::shared_ptr<Platform::LogSink> before;
};

struct Run {
    std::vector<App::LevelResult> results;
    int requested = 0;
    double simulated = 0.0;
    bool started = false;
    std::vector<App::InputEvent> tape;
};

// Where a run that dies on a fault leaves its tape, and the command that replays it; empty for
// runs that leave none (the report's).
struct CrashReplay {
    std::filesystem::path file;
    std::string command;
};
CrashReplay crashReplay;

// Armed while `player` plays: a fault writes its tape so far, ended at the frame it died in.
class CrashTapeWhilePlaying {
public:
    CrashTapeWhilePlaying(const App::AutoPlayer& player, bool tapeKept) {
        if (crashReplay.command.empty() || !tapeKept) return;
        App::CrashTape::Arm("autoplay", crashReplay.file, crashReplay.command,
                            [&player](const std::filesystem::path& file) {
                                std::vector<App::InputEvent> events = player.Tape();
                                if (events.empty() || events.back().kind != App::InputEvent::Kind::End)
                                    events.push_back({player.FrameNumber(), App::InputEvent::Kind::End, 0.0f, 0.0f});
                                std::string error;
                                return App::WriteTape(file, events, error);
                            });
    }
    ~CrashTapeWhilePlaying() { App::CrashTape::Disarm(); }
    CrashTapeWhilePlaying(const CrashTapeWhilePlaying&) = delete;
    CrashTapeWhilePlaying& operator=(const CrashTapeWhilePlaying&) = delete;
};

// The command that plays `options`' run again from `tape`, seed and all.
std::string ReplayCommand(const char* program, const App::AutoPlayOptions& options, const std::filesystem::path& tape) {
    std::string command = App::ShellQuoted(program) + " --seed " + std::to_string(options.seed) + " --skill " +
                          std::to_string(options.skill) + " --attempts " + std::to_string(options.attempts);
    if (options.firstLevel >= 0)
        command += " --levels " + std::to_string(options.firstLevel) + "-" + std::to_string(options.lastLevel);
    if (options.loops > 1) command += " --loops " + std::to_string(options.loops);
    if (!options.dataFolder.empty()) command += " --data " + App::ShellQuoted(options.dataFolder);
    return command + " --replay " + App::ShellQuoted(tape.string());
}

// `sound`, when given, is installed as the game's audio output and hears every frame.
Run PlayOnce(const App::AutoPlayOptions& options, std::shared_ptr<Platform::LogSink> log,
             std::vector<App::InputEvent> replay, App::SoundRecorder* sound = nullptr) {
    const auto keyboard = App::InstallServices(App::RunMode::Headless, std::move(log), options.seed);
    if (sound) sound->Install();
    App::AutoPlayer player(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
    Run run;
    run.started = player.Start(std::move(replay));
    if (!run.started) return run;
    const CrashTapeWhilePlaying crashTape(player, options.keepTape);
    std::size_t finished = 0;
    // A soak plays far longer than one pass: the frame limit grows with the passes.
    const long maxFrames = MAX_FRAMES * std::max(1, options.loops);
    for (long frame = 0; frame < maxFrames && !player.Done(); ++frame) {
        player.Frame(FRAME_TIME);
        if (sound) sound->Frame(FRAME_TIME);
        if (options.faultAtFrame > 0 && player.FrameNumber() == options.faultAtFrame) ::raise(SIGSEGV);
        if (options.rssEvery > 0 && player.Results().size() != finished) {
            finished = player.Results().size();
            if (finished % static_cast<std::size_t>(options.rssEvery) == 0) {
                Platform::Log(Platform::Printf("autoplay: resident memory after %zu levels: %ld kB, heap in use %ld kB",
                                               finished, App::ResidentKilobytes(), App::HeapInUseKilobytes()));
            }
        }
    }
    run.results = player.Results();
    run.requested = static_cast<int>(player.RequestedLevels().size());
    run.simulated = player.SimulatedSeconds();
    run.tape = player.Tape();
    return run;
}

int Report(const App::AutoPlayOptions& options) {
    // Which levels: read the list once, quietly.
    App::AutoPlayOptions probe = options;
    probe.attempts = 1;
    std::vector<int> levels;
    {
        const SilentRuns silent;
        const auto keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<NullLog>(), 1);
        App::AutoPlayer player(probe, *keyboard, App::ScreenSize{1280.0f, 720.0f});
        if (!player.Start()) {
            Platform::Log(Platform::LogLevel::Error, "autoplay: the game did not start");
            return 1;
        }
        levels = player.RequestedLevels();
    }
    // One job per level, skill and seed, level by level as the table reads; the workers share
    // them out, and each run starts the game afresh as it would one after another.
    struct Job {
        int level, skill, seed;
    };
    std::vector<Job> jobs;
    for (int level : levels)
        for (int skill = 1; skill <= App::AutoPlayOptions::MAX_SKILL; ++skill)
            for (int seed = 1; seed <= REPORT_SEEDS; ++seed) jobs.push_back({level, skill, seed});
    const int total = static_cast<int>(jobs.size());
    const std::function<std::optional<App::LevelResult>(int)> play = [&](int i) -> std::optional<App::LevelResult> {
        const SilentRuns silent;
        App::AutoPlayOptions one = probe;
        one.firstLevel = one.lastLevel = jobs[static_cast<std::size_t>(i)].level;
        one.skill = jobs[static_cast<std::size_t>(i)].skill;
        one.seed = static_cast<std::uint32_t>(jobs[static_cast<std::size_t>(i)].seed);
        const Run run = PlayOnce(one, std::make_shared<NullLog>(), {});
        if (run.results.empty()) return std::nullopt;
        return run.results.front();
    };
    App::ProgressMeter meter("autoplay: report", "runs", total, App::ProgressMeter::TerminalBar());
    const std::function<void(int)> progress = [&meter](int done) { meter.Update(done); };
    App::WorkerOutcome outcome;
    const std::vector<std::optional<App::LevelResult>> results =
        App::RunInWorkers(total, App::WorkerCount(options.jobs, total), play, progress, outcome);
    meter.Finish();
    if (!outcome.ok) {
        Platform::Log(Platform::LogLevel::Error, "autoplay: " + outcome.error + "; no report written");
        return 1;
    }
    std::vector<App::BalanceCell> cells;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (cells.empty() || cells.back().level != jobs[i].level || cells.back().skill != jobs[i].skill)
            cells.push_back({jobs[i].level, jobs[i].skill, {}});
        if (results[i]) cells.back().runs.push_back(*results[i]);
    }
    std::string error;
    if (!App::WriteBalanceReport(cells, "build/report", error)) {
        Platform::Log(Platform::LogLevel::Error, "autoplay: " + error);
        return 1;
    }
    std::string table = App::BalanceTable(cells);
    if (!table.empty() && table.back() == '\n') table.pop_back();
    Platform::Log(table);
    Platform::Log("autoplay: report written to build/report/balance.md, balance.csv and balance.json; `make report` "
                  "draws the chart");
    return 0;
}

// The development keys' run: a fixed script presses Space and Backspace and taps the end screens'
// buttons for `seconds` of game time, to see the level flow without playing.
int ScriptedRun(const App::AutoPlayOptions& options, App::SoundRecorder* sound) {
    const auto keyboard = App::InstallServices(App::RunMode::Headless, nullptr, options.seed);
    if (sound) sound->Install();
    Platform::Scene scene;
    App::MainScene main;
    main.SetDataFolder(options.dataFolder);
    const App::ScreenSize screen{1280.0f, 720.0f};
    if (!main.Load(scene, screen)) return 1;
    App::ScriptedPlayer player(scene, *keyboard, {screen.width, screen.height}, App::ScriptedPlayer::DefaultScript());
    const long frames = static_cast<long>(options.seconds / FRAME_TIME + 0.5);
    for (long i = 0; i < frames; ++i) {
        player.Frame(FRAME_TIME);
        if (sound) sound->Frame(FRAME_TIME);
    }
    Platform::Log(Platform::Printf("autoplay: %ld frames, %.2f s of game time", frames, scene.GetTime().time));
    if (sound) Platform::Log(sound->Finish());
    Platform::Log(player.SummaryLine());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    App::AutoPlayOptions options;
    const App::CommandLineOutcome line =
        App::ParseAutoPlayCommandLine(std::vector<std::string>(argv + 1, argv + argc), options);
    if (!line.run) return line.Finish();
    Platform::SetLogThreshold(options.logLevel);
    if (options.report) return Report(options);
        // A single pass keeps its whole tape, for a recording or for a fault to leave behind.
    options.keepTape = !options.recordFile.empty() || options.loops == 1;
    crashReplay.file = std::filesystem::absolute("autoplay-crash-" + std::to_string(::getpid()) + ".tape");
    crashReplay.command = ReplayCommand(argv[0], options, crashReplay.file);

    std::string error;
    std::vector<App::InputEvent> replay;
    if (!options.replayFile.empty() && !App::ReadTape(options.replayFile, replay, error)) {
        Platform::Log(Platform::LogLevel::Error, "autoplay: " + error);
        return 2;
    }
    App::SoundRecorder sound;
    App::SoundSet sounds;
    if (!options.wavFile.empty()) {
        App::MainScene main;
        main.SetDataFolder(options.dataFolder);
        main.LoadSounds(sounds);
    }
    if (!options.wavFile.empty() && !sound.Open(options.wavFile, sounds, error)) {
        Platform::Log(Platform::LogLevel::Error, "autoplay: " + error);
        return 2;
    }
    if (options.seconds > 0.0) return ScriptedRun(options, options.wavFile.empty() ? nullptr : &sound);
    if (options.fightSoundSeconds > 0.0) {
        sound.PlayFight(options.fightSoundSeconds);
        Platform::Log(sound.Finish());
        return 0;
    }
    const auto start = std::chrono::steady_clock::now();
    const Run run = PlayOnce(options, nullptr, std::move(replay), options.wavFile.empty() ? nullptr : &sound);
    if (!options.wavFile.empty()) Platform::Log(sound.Finish());
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!run.started) return 1;
    if (!options.recordFile.empty() && !App::WriteTape(options.recordFile, run.tape, error)) {
        Platform::Log(Platform::LogLevel::Error, "autoplay: " + error);
        return 1;
    }
    int completed = 0, attempts = 0;
    for (const App::LevelResult& r : run.results) {
        Platform::Log(App::ResultLine(r));
        completed += r.completed ? 1 : 0;
        attempts += r.attempts;
    }
    Platform::Log(Platform::Printf("completed %d/%d levels in %d attempts; simulated %.0f s in %.2f s (%.0f× real time)",
                                   completed, run.requested, attempts, run.simulated, wall,
                                   wall > 0.0 ? run.simulated / wall : 0.0));
    return completed == run.requested ? 0 : 1;
}
