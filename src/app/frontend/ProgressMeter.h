#pragma once
// How far a long piece of work has come (the balance report's runs). On a terminal: a bar redrawn
// in place. Anywhere else (a file, a pipe, CI's log): one log line at every tenth of the work, so
// a captured log holds readable lines and no carriage returns, the same lines however the work
// was shared out.
#include <ostream>
#include <string>

namespace App {

class ProgressMeter {
public:
    /// `what` names the pieces ("runs"); `bar` is where the terminal's bar goes, or null to log
    /// lines instead. `prefix` starts each logged line ("autoplay: report").
    ProgressMeter(std::string prefix, std::string what, int total, std::ostream* bar);
    /// `done` of the total have finished; `done` only grows.
    void Update(int done);
    /// Ends the bar's line; nothing when logging.
    void Finish();

    /// The terminal's bar when standard error is one, else null.
    static std::ostream* TerminalBar();

private:
    std::string prefix;
    std::string what;
    int total;
    std::ostream* bar;
    int tenthsLogged = 0;
    int countLogged = 0;
    bool drawn = false;
};

}  // namespace App
