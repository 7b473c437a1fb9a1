#include "ui/PlaceholderJournal.h"

namespace Gameplay {

std::vector<std::string>& PlaceholderJournal::Storage() {
    static std::vector<std::string> lines;
    return lines;
}

void PlaceholderJournal::Record(std::string line) {
    // Bounded so that a long headless run cannot grow it without end.
    constexpr std::size_t MAX_LINES = 4096;
    auto& lines = Storage();
    if (lines.size() >= MAX_LINES) lines.erase(lines.begin(), lines.begin() + MAX_LINES / 2);
    lines.push_back(std::move(line));
}

const std::vector<std::string>& PlaceholderJournal::Lines() { return Storage(); }

void PlaceholderJournal::Clear() { Storage().clear(); }

}  // namespace Gameplay
