#pragma once
// The command lines of the game, the headless runner and check-data. Each option is declared
// once (CommandLine.cpp), with its help text and the values it takes; every tool answers --help
// and --version, and a bad argument gets a line naming it and what it takes.
//
// Adding an option: add its field to the tool's options struct and one declaration beside the
// others in CommandLine.cpp. Options the game and the runner share (how the automatic player
// plays, the data folder) are declared once for both.
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"

namespace App {

/// The windowed game's options.
struct GameOptions {
    /// The window to open, pixels; 0 keeps the game's own size.
    int windowWidth = 0;
    int windowHeight = 0;
    /// Another data folder to play; empty for the game's own.
    std::string dataFolder;
    /// Lets the development keys through: Space completes, Backspace loses the level.
    bool developmentKeys = false;
    /// Non-empty: the screens tool's pictures go into this folder, and the game quits.
    std::string screensFolder;
    /// Logs draw calls, triangles and frame times every ten seconds.
    bool stats = false;
    /// The automatic player plays in the window, with `play`'s playing options.
    bool autoplay = false;
    AutoPlayOptions play;
    /// Non-empty: the window shows this recorded tape played again (with `play`'s seed and levels).
    std::string replayFile;
    /// The least level of a log line the game writes.
    Platform::LogLevel logLevel = Platform::LogLevel::Info;
};

/// What reading a command line came to: go on and run, or stop with `exitCode` once `message`
/// is printed (help and version to standard output, an error to standard error).
struct CommandLineOutcome {
    bool run = true;
    int exitCode = 0;
    std::string message;

    /// Prints `message` where it belongs; returns `exitCode`.
    int Finish() const;
};

/// The exit code of a misused command line.
inline constexpr int COMMAND_LINE_ERROR = 2;

/// The tools' own version, shown by --version.
std::string ToolVersion();

/// `args` leave out the program name.
CommandLineOutcome ParseGameCommandLine(const std::vector<std::string>& args, GameOptions& options);
CommandLineOutcome ParseAutoPlayCommandLine(const std::vector<std::string>& args, AutoPlayOptions& options);
/// `targets`: the files and folders to check, in the order given (none: data/).
CommandLineOutcome ParseCheckDataCommandLine(const std::vector<std::string>& args, std::vector<std::string>& targets);

}  // namespace App
