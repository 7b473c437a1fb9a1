#include "ui/PlaceholderJournal.h"

#include "platform/RunState.h"

namespace Gameplay {

std::vector<std::string> PlaceholderJournal::lines;
const bool PlaceholderJournal::RUN_STATICS = Platform::RunStatics::Register([] { lines.clear(); }, lines);

void PlaceholderJournal::Record(std::string line) {
    // Bounded so that a long headless run cannot grow it without end.
    constexpr std::size_t MAX_LINES = 4096;
    if (lines.size() >= MAX_LINES) lines.erase(lines.begin(), lines.begin() + MAX_LINES / 2);
    lines.push_back(std::move(line));
}

const std::vector<std::string>& PlaceholderJournal::Lines() { return lines; }

void PlaceholderJournal::Clear() { lines.clear(); }

}  // namespace Gameplay
