#pragma once
// The placeholder screens and item manager note every request they get here, in order, until
// their real drawing lands; the flow tests compare it with the order the game promises.
#include <string>
#include <vector>

namespace Gameplay {

class PlaceholderJournal {
public:
    /// Appends one request, as "Receiver.Operation(arguments)".
    static void Record(std::string line);
    /// Every request since the last Clear.
    static const std::vector<std::string>& Lines();
    static void Clear();

private:
    static std::vector<std::string> lines;
    // Registers `lines` with the run's statics: every run keeps its own journal.
    static const bool RUN_STATICS;
};

}  // namespace Gameplay
