/*
 * Turns the command line into AutoPlayOptions in one pass from left to right. Each value is
 * checked and stored as it is met, so a repeated option keeps its last value, and options not
 * named keep what the caller put there. The first fault ends the pass with a message in error and
 * false; what was stored before it stays. Rules between two options are checked after the pass, so
 * their order on the line does not matter.
 */
#include "app/frontend/AutoPlayOptions.h"

#include <charconv>

namespace App {

namespace {

// A soak of 100000 passes over the list is days of play; more is a typo.
constexpr long long MAX_LOOPS = 100000;

// Accepts text only when the whole of it is a decimal number within low and high, both included.
// Empty text, a leading space or plus sign, and a tail as in 12x are refused, and so is a number
// too large for long long. On false, value may still have changed, so use it only after true.
bool ReadInt(const std::string& text, long long low, long long high, long long& value) {
    const char* end = text.data() + text.size();
    const auto [at, fault] = std::from_chars(text.data(), end, value);
    return fault == std::errc() && at == end && value >= low && value <= high;
}

}  // namespace

// The ranges and defaults in this text are typed by hand; change them together with the checks
// below and the defaults in AutoPlayOptions.
std::string AutoPlayUsage() {
    return "usage: autoplay [--seed N] [--levels A-B] [--skill 0..3] [--attempts K] [--record FILE]\n"
           "                [--replay FILE] [--report] [--seconds S] [--data DIR] [--wav FILE [--fight-sound S]]\n"
           "                [--loops K] [--rss-every N]\n"
           "Without options it plays the whole level list once with seed 1 at skill 2. --seconds S runs\n"
           "the development keys' script (Space, Continue, Backspace, Restart) for S seconds instead.\n"
           "--wav FILE writes the game's mixed sound to FILE; without it the run is silent. With\n"
           "--fight-sound S it writes S seconds of a heavy fight's sounds instead of playing. --loops K plays\n"
           "the requested levels K times over in one process; --rss-every N prints the resident memory\n"
           "every N finished levels.\n";
}

bool ParseAutoPlayOptions(const std::vector<std::string>& args, AutoPlayOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const bool takesValue = name == "--seed" || name == "--levels" || name == "--skill" || name == "--attempts" ||
                                name == "--record" || name == "--replay" || name == "--seconds" || name == "--data" ||
                                name == "--wav" || name == "--fight-sound" || name == "--loops" ||
                                name == "--rss-every";
        if (name == "--report") {
            options.report = true;
            continue;
        }
        if (!takesValue) {
            error = "unknown option " + name;
            return false;
        }
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return false;
        }
        // The extra step of i keeps the value from being read as an option name on the next round.
        const std::string& value = args[++i];
        long long n = 0;
        if (name == "--seed") {
            // The comma sets error first and then returns false. Parsing as long long lets
            // 4294967296 be refused here instead of wrapping to 0 in the cast below.
            if (!ReadInt(value, 0, UINT32_MAX, n)) return error = "--seed takes 0 to 4294967295, got " + value, false;
            options.seed = static_cast<std::uint32_t>(n);
        } else if (name == "--skill") {
            if (!ReadInt(value, 0, AutoPlayOptions::MAX_SKILL, n)) return error = "--skill takes 0 to 3, got " + value, false;
            options.skill = static_cast<int>(n);
        } else if (name == "--attempts") {
            if (!ReadInt(value, 1, 1000, n)) return error = "--attempts takes 1 to 1000, got " + value, false;
            options.attempts = static_cast<int>(n);
        } else if (name == "--levels") {
            const std::size_t dash = value.find('-');
            long long a = 0, b = 0;
            const std::string first = value.substr(0, dash);
            // A lone index is a range of one: 5 gives 5 to 5, and 3-7 gives 3 to 7. With -3 the
            // dash comes first, so the first part is empty and ReadInt refuses it.
            const std::string last = dash == std::string::npos ? first : value.substr(dash + 1);
            if (!ReadInt(first, 0, 100000, a) || !ReadInt(last, 0, 100000, b) || b < a)
                return error = "--levels takes A-B with 0 <= A <= B (or one index), got " + value, false;
            options.firstLevel = static_cast<int>(a);
            options.lastLevel = static_cast<int>(b);
        } else if (name == "--seconds") {
            if (!ReadInt(value, 1, 86400, n)) return error = "--seconds takes 1 to 86400, got " + value, false;
            options.seconds = static_cast<double>(n);
        } else if (name == "--fight-sound") {
            if (!ReadInt(value, 1, 3600, n)) return error = "--fight-sound takes 1 to 3600 seconds, got " + value, false;
            options.fightSoundSeconds = static_cast<double>(n);
        } else if (name == "--loops") {
            if (!ReadInt(value, 1, MAX_LOOPS, n)) return error = "--loops takes 1 to 100000, got " + value, false;
            options.loops = static_cast<int>(n);
        } else if (name == "--rss-every") {
            if (!ReadInt(value, 1, MAX_LOOPS, n)) return error = "--rss-every takes 1 to 100000, got " + value, false;
            options.rssEvery = static_cast<int>(n);
        } else if (name == "--wav") {
            options.wavFile = value;
        } else if (name == "--data") {
            // An empty dataFolder stands for the game's own data, so an empty value must not pass
            // for a folder.
            if (value.empty()) return error = "--data needs a folder", false;
            options.dataFolder = value;
        } else if (name == "--record") {
            options.recordFile = value;
        } else {
            // This is --replay, the one name left of those in takesValue. A new option that takes
            // a value needs its own branch above, or its value would end up in replayFile.
            options.replayFile = value;
        }
    }
    // Zero seconds means the option was not given, as its least accepted value is 1.
    if (options.fightSoundSeconds > 0.0 && options.wavFile.empty()) {
        error = "--fight-sound needs --wav FILE";
        return false;
    }
    if (!options.recordFile.empty() && !options.replayFile.empty()) {
        error = "--record and --replay cannot go together";
        return false;
    }
    return true;
}

}  // namespace App
