#include "app/frontend/InputTape.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace App {

namespace {
constexpr const char* HEADER = "autoplay input tape 1";

bool KnownKind(char c) { return c == 'D' || c == 'M' || c == 'U' || c == 'S' || c == 'B' || c == 'L'; }
}  // namespace

bool WriteTape(const std::filesystem::path& file, const std::vector<InputEvent>& events, std::string& error) {
    std::ofstream out(file, std::ios::trunc);
    if (!out) return error = "cannot write " + file.string(), false;
    out << HEADER << '\n';
    char line[96];
    for (const InputEvent& e : events) {
        // Nine significant digits bring a float back exactly.
        std::snprintf(line, sizeof line, "%ld %c %.9g %.9g\n", e.frame, static_cast<char>(e.kind), e.x, e.y);
        out << line;
    }
    out.flush();
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

bool ReadTape(const std::filesystem::path& file, std::vector<InputEvent>& events, std::string& error) {
    events.clear();
    std::ifstream in(file);
    if (!in) return error = "cannot read " + file.string(), false;
    std::string text;
    if (!std::getline(in, text) || text != HEADER) return error = file.string() + ":1: not an input tape", false;
    long lineNumber = 1;
    long lastFrame = 0;
    while (std::getline(in, text)) {
        ++lineNumber;
        if (text.empty()) continue;
        std::istringstream fields(text);
        InputEvent e;
        char kind = 0;
        std::string rest;
        if (!(fields >> e.frame >> kind >> e.x >> e.y) || (fields >> rest) || !KnownKind(kind) || e.frame < lastFrame)
            return error = file.string() + ":" + std::to_string(lineNumber) + ": expected \"frame kind x y\" in frame order", false;
        e.kind = static_cast<InputEvent::Kind>(kind);
        lastFrame = e.frame;
        events.push_back(e);
    }
    return true;
}

}  // namespace App
