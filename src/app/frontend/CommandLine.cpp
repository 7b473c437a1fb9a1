/*
 * Turns argument lists into filled option structs for three tools. Each public parse function
 * builds a short-lived line struct, whose constructor declares the options with references into
 * the caller's struct, and passes its CLI::App to Parse. CLI11 checks a value before storing it,
 * then enforces the pairings between options. Parse catches CLI11's exceptions and answers with a
 * CommandLineOutcome, where a default one means go on and run. The caller's struct has to outlive
 * the parse, and a failed parse may leave it partly filled.
 */
#include "app/frontend/CommandLine.h"

#include "app/frontend/InputTape.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <map>
#include <sstream>

namespace App {

namespace {

// A soak of 100000 passes over the list is days of play; more is a typo.
constexpr int MAX_LOOPS = 100000;
// Far more worker processes than any machine has cores.
constexpr int MAX_JOBS = 1024;
// More tries than this at one level is a typo too.
constexpr int MAX_ATTEMPTS = 1000;
// Far past any list the game will ship; keeps the index arithmetic away from overflow.
constexpr int MAX_LEVEL_INDEX = 100000;
// A day of game time for the development keys' run; an hour of a fight's sound.
constexpr double MAX_SCRIPT_SECONDS = 86400.0;
constexpr double MAX_FIGHT_SOUND_SECONDS = 3600.0;
// Larger than any display and than GL's usual texture limit.
constexpr int LARGEST_SIDE = 16384;

// Succeeds only when the whole text is one number within low..high, both included. The test
// against `end` turns away "12x"; empty text and a number too big for int come back as a fault.
// `value` may already have changed when the answer is false, as with a number outside the range,
// so callers must go by the result.
bool ReadInt(std::string_view text, int low, int high, int& value) {
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && at == end && value >= low && value <= high;
}

// "A-B" or one index "A", with 0 <= A <= B.
bool ReadLevels(const std::string& text, int& first, int& last) {
    // Without a dash, substr takes the whole text and b repeats a, so "3" gives 3 and 3. "1-3"
    // splits into "1" and "3". A leading dash leaves a empty, which ReadInt refuses, so "-1"
    // fails; "2-5-7" fails because its second part is "5-7".
    const std::size_t dash = text.find('-');
    const std::string_view a = std::string_view(text).substr(0, dash);
    const std::string_view b = dash == std::string::npos ? a : std::string_view(text).substr(dash + 1);
    return ReadInt(a, 0, MAX_LEVEL_INDEX, first) && ReadInt(b, 0, MAX_LEVEL_INDEX, last) && first <= last;
}

// "720x1280": two sizes from 1 to LARGEST_SIDE.
bool ReadSize(const std::string& text, int& width, int& height) {
    // Splits at the first lowercase x, so "720x1280x2" leaves "1280x2" for the height and ReadInt
    // refuses it. A missing side, as in "x720", is empty text and fails too.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const std::string_view all(text);
    return ReadInt(all.substr(0, x), 1, LARGEST_SIDE, width) && ReadInt(all.substr(x + 1), 1, LARGEST_SIDE, height);
}

// A range check whose help shows as the option's value, "--skill 0..3".
template <typename T>
CLI::Option* Within(CLI::Option* option, T low, T high) {
    // The text is built from the same bounds as the check, so help and check cannot drift apart:
    // 1.0 and 86400.0 show as "1..86400". The empty description stops CLI11 from adding its own
    // wording for the range. Both bounds must have one type, since T is deduced from each of them.
    std::ostringstream name;
    name << low << ".." << high;
    return option->check(CLI::Range(low, high).description(""))->type_name(name.str());
}

// A CLI11 validator answers with an empty string to accept and with the error text to refuse. The
// two numbers read here are thrown away; the --levels callback reads the text again to store them.
const CLI::Validator LEVEL_RANGE(
    [](std::string& text) {
        int first = 0, last = 0;
        return ReadLevels(text, first, last) ? std::string()
                                             : "takes A-B with 0 <= A <= B (or one index A), got " + text;
    },
    "");

// Works as LEVEL_RANGE does: the sizes are read only to judge the text, and the --window callback
// reads them again into the options.
const CLI::Validator WINDOW_SIZE(
    [](std::string& text) {
        int width = 0, height = 0;
        return ReadSize(text, width, height)
                   ? std::string()
                   : "takes WIDTHxHEIGHT, each from 1 to " + std::to_string(LARGEST_SIDE) + ", got " + text;
    },
    "");

// An empty folder name in the options means the game's own data, so without this check an explicit
// but empty --data would quietly play the default.
const CLI::Validator NOT_EMPTY([](std::string& text) { return text.empty() ? "needs a folder" : std::string(); },
                               "");

// One declaration for both front ends.
void AddDataFolder(CLI::App& app, std::string& folder) {
    // The check runs before `folder` is written, so a refused value leaves the field as it was.
    app.add_option("--data", folder,
                   "play this data folder instead of the game's own; one with any fault starts nothing and "
                   "prints check-data's lines")
        ->type_name("DIR")
        ->check(NOT_EMPTY);
}

// How the automatic player plays: the same options in the headless runner and in the window.
std::vector<CLI::Option*> AddPlayingOptions(CLI::App& app, AutoPlayOptions& o) {
    // The options come back to the caller because only the option itself, through count(), can
    // tell a value that was typed from a default.
    CLI::Option* seed = app.add_option("--seed", o.seed, "the run's random seed; one seed, skill and data give the same log");
    // ReadLevels' answer can be dropped because the LEVEL_RANGE check set below has already
    // refused bad text when this callback runs. Taking that check away would let a half-read range
    // into firstLevel and lastLevel.
    CLI::Option* levels = app.add_option_function<std::string>(
        "--levels", [&o](const std::string& text) { ReadLevels(text, o.firstLevel, o.lastLevel); },
        "the level list's entries to play, first to last, or one entry (default: the whole list)");
    CLI::Option* skill = app.add_option("--skill", o.skill,
                                        "0 stands still in fights, 1 reacts slowly and never upgrades, 2 and 3 "
                                        "upgrade and keep their distance, 2 draws the turret types, 3 builds the "
                                        "bursting one and reads the enemies' pace");
    CLI::Option* attempts = app.add_option("--attempts", o.attempts, "tries per level before the player gives it up");
    CLI::Option* loops =
        app.add_option("--loops", o.loops, "plays the requested levels this many times over in one process (a soak)");
    // The help takes its defaults from what the fields hold at this moment, so changing an initial
    // value in AutoPlayOptions changes the help as well. --levels fills two fields through a
    // callback and has no single variable to capture, so its help text states the default in
    // words.
    Within(seed, std::uint32_t{0}, std::uint32_t{UINT32_MAX})->capture_default_str();
    levels->check(LEVEL_RANGE)->type_name("A-B");
    Within(skill, 0, AutoPlayOptions::MAX_SKILL)->capture_default_str();
    Within(attempts, 1, MAX_ATTEMPTS)->capture_default_str();
    Within(loops, 1, MAX_LOOPS)->capture_default_str();
    return {seed, levels, skill, attempts, loops};
}

// One declaration for both front ends.
void AddLogLevel(CLI::App& app, Platform::LogLevel& level) {
    // The names come from LogLevelName, so the words accepted here follow that function. The type
    // name and "info" further down are plain help text: they neither follow the map nor set
    // `level`, whose default is the one in the options struct.
    std::map<std::string, Platform::LogLevel> names;
    for (Platform::LogLevel l : {Platform::LogLevel::Debug, Platform::LogLevel::Info, Platform::LogLevel::Warning,
                                 Platform::LogLevel::Error})
        names.emplace(Platform::LogLevelName(l), l);
    app.add_option("--log-level", level, "writes only log lines of this level or above (errors go to standard error)")
        ->transform(CLI::CheckedTransformer(names, CLI::ignore_case).description(""))
        ->type_name("debug|info|warning|error")
        ->default_str("info");
}

// Needs the app's name to be set already, which each line struct does in the App constructor.
void AddVersion(CLI::App& app) { app.set_version_flag("--version", app.get_name() + " " + ToolVersion()); }

// Runs CLI11 over `args` and turns its answer into an outcome.
CommandLineOutcome Parse(CLI::App& app, const std::vector<std::string>& args) {
    // This overload of CLI11's parse takes its arguments from the back of the vector, so they go
    // in last first: {"--levels", "1-3"} becomes {"1-3", "--levels"}. In the given order, the
    // value would be met before its option.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        // Help and version requests are thrown as well, and their types derive from ParseError.
        // Their handlers therefore have to stand before the general one, or --help would end as a
        // misuse with exit code 2.
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        return {false, 0, app.help()};
    } catch (const CLI::CallForVersion& e) {
        return {false, 0, std::string(e.what()) + "\n"};
    } catch (const CLI::ParseError& e) {
        // The nonzero code also makes Finish send this text to the log as an error instead of to
        // standard output.
        return {false, COMMAND_LINE_ERROR,
                app.get_name() + ": " + e.what() + "\nRun '" + app.get_name() + " --help' for the options.\n"};
    }
    // The default outcome has run set to true, code 0 and no message.
    return {};
}

// Each tool's declarations, for parsing and for --help alike.
struct GameLine {
    // The second argument is the name that the version and error lines print.
    CLI::App app{"Soldier Zones: the game in a window.", "game"};

    explicit GameLine(GameOptions& o) {
        AddVersion(app);
        // The text was checked by WINDOW_SIZE before this callback, so ReadSize's result is not
        // needed. Without the option both sizes keep their 0, which stands for the game's own
        // size.
        app.add_option_function<std::string>(
               "--window", [&o](const std::string& text) { ReadSize(text, o.windowWidth, o.windowHeight); },
               "opens the window at this size in pixels, e.g. 720x1280 for a portrait phone (default 1280x720)")
            ->check(WINDOW_SIZE)
            ->type_name("WIDTHxHEIGHT");
        AddDataFolder(app, o.dataFolder);
        AddLogLevel(app, o.logLevel);
        app.add_flag("--stats", o.stats, "logs the draw calls, triangles and frame time (mean and worst) every 10 s");
        app.add_flag("--dev", o.developmentKeys,
                     "development keys: Space completes the level, Backspace loses it (ignored without --dev)");
        app.add_option("--screens", o.screensFolder,
                       "takes the fixed set of screenshots (make screens) into this folder while the automatic "
                       "player plays seed 1, then quits")
            ->type_name("DIR");
        CLI::Option* autoplay =
            app.add_flag("--autoplay", o.autoplay,
                         "the automatic player plays in the window through its own mouse events, progress kept in "
                         "memory; the game quits once it has played its levels");
        // The exclusion finds --window by name, so that option has to be declared earlier in this
        // constructor. It holds whichever of the two is typed first.
        CLI::Option* replay =
            app.add_option("--replay", o.replayFile,
                           "plays a tape recorded by autoplay --record (give the run's --seed and --levels too) in a "
                           "window of the recorded 1280x720; P or Space pauses, 1, 2 and 4 set the speed")
                ->type_name("FILE")
                ->excludes("--window");
        // The playing options say how the automatic player plays or which run the tape is of.
        const std::vector<CLI::Option*> playing = AddPlayingOptions(app, o.play);
        // Runs inside app.parse once the options are read, so Parse catches the exception like any
        // other misuse. Counting occurrences, not comparing values, means that --seed is refused
        // without --autoplay or --replay even when it repeats the default. For example, "--skill
        // 3" alone ends with "--skill: needs --autoplay or --replay" and code 2.
        app.callback([playing, autoplay, replay] {
            for (const CLI::Option* option : playing)
                if (option->count() > 0 && autoplay->count() == 0 && replay->count() == 0)
                    throw CLI::ValidationError(option->get_name(), "needs --autoplay or --replay");
        });
    }
};

struct AutoPlayLine {
    CLI::App app{"Soldier Zones without a window: the automatic player plays the level list through the same "
                 "inputs a person uses, one line per level and a summary; exits 0 only when every requested "
                 "level was completed.",
                 "autoplay"};

    explicit AutoPlayLine(AutoPlayOptions& o) {
        AddVersion(app);
        // The returned options are not needed here: this tool has no mode in which the playing
        // options must be refused.
        AddPlayingOptions(app, o);
        AddDataFolder(app, o.dataFolder);
        AddLogLevel(app, o.logLevel);
        CLI::Option* record =
            app.add_option("--record", o.recordFile, "keeps the run's inputs in FILE")->type_name("FILE");
        CLI::Option* replay =
            app.add_option("--replay", o.replayFile, "plays the inputs kept in FILE again: the same log")
                ->type_name("FILE")
                ->excludes(record);
        CLI::Option* seconds = app.add_option("--seconds", o.seconds,
                                              "runs the development keys' script (Space, Continue, Backspace, "
                                              "Restart) for this many seconds of game time instead of playing");
        Within(seconds, 1.0, MAX_SCRIPT_SECONDS);
        // Excluding works both ways, so --report is refused beside a tape or the timed script in
        // whatever order they are typed.
        CLI::Option* report =
            app.add_flag("--report", o.report,
                         "plays 20 seeds at skills 1 to 3 per level and writes the balance report to build/report/")
                ->excludes(record, replay, seconds);
        // The need runs one way: --jobs without --report is an error, while --report alone is
        // fine.
        Within(app.add_option("--jobs", o.jobs,
                              "with --report: plays the runs in this many worker processes (default: one per core; "
                              "1 plays them one after another in this process)"),
               1, MAX_JOBS)
            ->needs(report);
        CLI::Option* wav =
            app.add_option("--wav", o.wavFile, "writes the run's mixed sound to FILE (mono 16-bit WAV)")
                ->type_name("FILE");
        Within(app.add_option("--fight-sound", o.fightSoundSeconds,
                              "with --wav: writes this many seconds of a heavy fight's sounds instead of playing"),
               1.0, MAX_FIGHT_SOUND_SECONDS)
            ->needs(wav);
        // The L suffix gives both bounds the type long, which Within needs to deduce a single T.
        Within(app.add_option("--fault-at-frame", o.faultAtFrame,
                              "development: the run dies of a bad memory access after this frame, leaving its tape "
                              "and the command that replays it"),
               1L, MAX_TAPE_FRAME);
        Within(app.add_option("--rss-every", o.rssEvery,
                              "prints the resident memory and the heap in use every this many finished levels"),
               1, MAX_LOOPS);
        app.footer("Examples:\n"
                   "  autoplay                          the whole list once, seed 1, skill 2\n"
                   "  autoplay --levels 1-3 --skill 3   list entries 1 to 3, playing well\n"
                   "  autoplay --record run.tape        keep the inputs, then --replay run.tape plays them again");
    }
};

struct CheckDataLine {
    CLI::App app{"Checks the game's authored data files without starting it: one line per fault, or one "
                 "summary line; exits 0 clean, 1 with faults.",
                 "check-data"};

    // The positional argument takes a list and keeps its order. The default "data" is shown in the
    // help only; with no argument given, `targets` stays as the caller passed it, so falling back
    // to that folder is the caller's part.
    explicit CheckDataLine(std::vector<std::string>& targets) {
        AddVersion(app);
        app.add_option("targets", targets,
                       "files and folders to check (folders recursively, with every template they reach)")
            ->type_name("FILE|FOLDER")
            ->default_str("data");
    }
};

}  // namespace

int CommandLineOutcome::Finish() const {
    if (exitCode == 0) {
        std::fputs(message.c_str(), stdout);
    } else {
        // One trailing newline is dropped before the text goes to the log; the one between the
        // error and its --help hint stays. The emptiness test must come first, because back() on
        // an empty string is undefined.
        const std::string text = !message.empty() && message.back() == '\n' ? message.substr(0, message.size() - 1) : message;
        Platform::Log(Platform::LogLevel::Error, text);
    }
    return exitCode;
}

std::string ToolVersion() { return SOLDIER_ZONES_VERSION; }

CommandLineOutcome ParseGameCommandLine(const std::vector<std::string>& args, GameOptions& options) {
    // Lives until Parse returns, since the declared options and callbacks are inside it. The
    // outcome owns its message, so nothing refers to `line` afterwards.
    GameLine line(options);
    return Parse(line.app, args);
}

CommandLineOutcome ParseAutoPlayCommandLine(const std::vector<std::string>& args, AutoPlayOptions& options) {
    AutoPlayLine line(options);
    return Parse(line.app, args);
}

CommandLineOutcome ParseCheckDataCommandLine(const std::vector<std::string>& args, std::vector<std::string>& targets) {
    CheckDataLine line(targets);
    return Parse(line.app, args);
}

}  // namespace App
