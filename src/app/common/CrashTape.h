#pragma once
// A run that dies on a fault (a bad memory access, a failed check's abort, an arithmetic or an
// illegal-instruction fault) leaves what is needed to see it again: the handler asks the run to
// write its input tape so far, prints the one command that replays it, and lets the process die
// of the same signal, so the exit status stays that of the fault.
//
// The handler runs after the fault, on its own stack: it does no more than call `write` once
// and print lines made when it was armed. A fault that has wrecked the heap may still stop the
// tape from being written; the command is printed whether or not it was.
#include <filesystem>
#include <functional>
#include <string>

namespace App {

class CrashTape {
public:
    /// From now on a fault calls `write(file)` and prints `command` (the replay) on standard
    /// error, each line starting with `who` ("autoplay"). Arming again replaces the last one.
    static void Arm(std::string who, std::filesystem::path file, std::string command,
                    std::function<bool(const std::filesystem::path&)> write);
    /// A fault from now on is only a fault (call before what `write` reads goes away).
    static void Disarm();
};

/// `text` in single quotes for a POSIX shell, any quote inside it escaped.
std::string ShellQuoted(const std::string& text);

}  // namespace App
