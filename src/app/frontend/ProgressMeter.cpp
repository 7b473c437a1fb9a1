#include "app/frontend/ProgressMeter.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "platform/Services.h"

namespace App {

namespace {
constexpr int BAR_WIDTH = 40;
constexpr int STEPS = 10;
}  // namespace

ProgressMeter::ProgressMeter(std::string prefix, std::string what, int total, std::ostream* bar)
    : prefix(std::move(prefix)), what(std::move(what)), total(total), bar(bar) {}

void ProgressMeter::Update(int done) {
    if (total <= 0) return;
    if (bar) {
        const int filled = BAR_WIDTH * done / total;
        *bar << '\r' << '[' << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(BAR_WIDTH - filled), '.') << "] " << done << '/' << total << ' '
             << what << std::flush;
        drawn = true;
        return;
    }
    // A line for each tenth the work has passed, naming the tenth's own count rather than `done`:
    // work shared out among processes arrives in uneven steps, and the log must not depend on them.
    const int tenths = STEPS * std::min(done, total) / total;
    for (; tenthsLogged < tenths; ++tenthsLogged) {
        const int count = ((tenthsLogged + 1) * total + STEPS - 1) / STEPS;
        if (count == countLogged) continue;  // fewer pieces than tenths: one line per piece
        countLogged = count;
        Platform::Log(prefix + " " + std::to_string(count) + "/" + std::to_string(total) + " " + what);
    }
}

void ProgressMeter::Finish() {
    if (bar && drawn) *bar << '\n' << std::flush;
    drawn = false;
}

std::ostream* ProgressMeter::TerminalBar() { return ::isatty(STDERR_FILENO) ? &std::cerr : nullptr; }

}  // namespace App
