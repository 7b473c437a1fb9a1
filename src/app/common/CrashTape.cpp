/*
 * Holds one process-wide record of what a fault should do. Arm fills it, with every message built
 * in advance, and sets up the signal handlers on its first call; Disarm only lowers the flag and
 * leaves the handlers in place. On a fault the handler uses the record once, runs the write
 * callback between two prints and raises the signal again.
 */
#include "app/common/CrashTape.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>

namespace App {

namespace {

constexpr std::array<int, 5> FAULTS = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Room for the handler to run when the fault was a stack overflow.
constexpr std::size_t HANDLER_STACK_BYTES = 64 * 1024;

struct Armed {
    bool on = false;
    std::filesystem::path file;
    std::function<bool(const std::filesystem::path&)> write;
    // Made when armed, so that the handler only copies bytes.
    std::string before, written, unwritten;
};

// Arm reaches this before it installs the handlers, so the handler never has to construct the
// record.
Armed& State() {
    static Armed armed;
    return armed;
}

void Print(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

extern "C" void OnFault(int signal) {
    // The action was reset on entry (SA_RESETHAND): a second fault in here ends the process.
    Armed& armed = State();
    if (armed.on) {
        // Cleared first, so that a different fault inside the callback comes back in here and goes
        // straight to the raise.
        armed.on = false;
        Print(armed.before);
        const bool ok = armed.write && armed.write(armed.file);
        Print(ok ? armed.written : armed.unwritten);
    }
    ::raise(signal);
}

void InstallHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // Static, because the kernel keeps using this memory after the function returns.
    static std::array<char, HANDLER_STACK_BYTES> stack;
    stack_t alternate{};
    alternate.ss_sp = stack.data();
    alternate.ss_size = stack.size();
    ::sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = OnFault;
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int fault : FAULTS) ::sigaction(fault, &action, nullptr);
}

}  // namespace

void CrashTape::Arm(std::string who, std::filesystem::path file, std::string command,
                    std::function<bool(const std::filesystem::path&)> write) {
    Armed& armed = State();
    // Off while the fields change, so a fault halfway through does not use a half-filled record.
    armed.on = false;
    armed.file = std::move(file);
    armed.write = std::move(write);
    armed.before = who + ": died on a fault; writing the inputs so far to " + armed.file.string() + "\n";
    armed.written = who + ": replay the run to the moment it died with:\n  " + command + "\n";
    armed.unwritten = who + ": the inputs could not be written to " + armed.file.string() + "\n";
    InstallHandlers();
    armed.on = true;
}

void CrashTape::Disarm() { State().on = false; }

std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    // A quote closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

}  // namespace App
