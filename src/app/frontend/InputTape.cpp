/*
 * Stores a run's inputs and plays them back. While a run goes on, Keep collects events; WriteTape
 * saves them as text under a header line, and ReadTape parses and checks such a file. Events given
 * to Load are then handed out in order by NextDue as the frames reach them.
 */
#include "app/frontend/InputTape.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace App {

namespace {
constexpr const char* HEADER = "autoplay input tape 1";

// These letters have to match the values of InputEvent::Kind, because ReadTape casts the character
// straight to it.
bool KnownKind(char c) { return c == 'D' || c == 'M' || c == 'U' || c == 'S' || c == 'B' || c == 'L' || c == 'E'; }
}  // namespace

void InputTape::Keep(const InputEvent& e) {
    kept.push_back(e);
    constexpr std::size_t TAIL = 2;
    if (!keepAll && kept.size() > TAIL) kept.erase(kept.begin(), kept.end() - TAIL);
}

bool InputTape::EndsInTap() const {
    if (kept.size() < 2) return false;
    const InputEvent& down = kept[kept.size() - 2];
    const InputEvent& up = kept.back();
    // The coordinates are compared exactly; a move between press and release also spoils the tap,
    // as it takes the place of the press.
    return up.kind == InputEvent::Kind::PointerUp && down.kind == InputEvent::Kind::PointerDown &&
           down.frame == up.frame && down.x == up.x && down.y == up.y;
}

void InputTape::Load(std::vector<InputEvent> events) {
    toReplay = std::move(events);
    replayNext = 0;
}

// Takes one input per call, so several in one frame need repeated calls with the same frame until
// null. Inputs of skipped frames still come out.
const InputEvent* InputTape::NextDue(long frame) {
    if (replayNext >= toReplay.size() || toReplay[replayNext].frame > frame) return nullptr;
    return &toReplay[replayNext++];
}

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
    // Pushes buffered text to the file so that a late write failure shows in the check below.
    out.flush();
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

// On a bad line, events keeps the lines accepted before it.
bool ReadTape(const std::filesystem::path& file, std::vector<InputEvent>& events, std::string& error) {
    events.clear();
    std::ifstream in(file);
    if (!in) return error = "cannot read " + file.string(), false;
    std::string text;
    if (!std::getline(in, text) || text != HEADER) return error = file.string() + ":1: not an input tape", false;
    long lineNumber = 1;
    long lastFrame = 0;
    bool ended = false;
    const auto bad = [&](const std::string& why) {
        error = file.string() + ":" + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++lineNumber;
        if (text.empty()) continue;
        std::istringstream fields(text);
        InputEvent e;
        e.line = lineNumber;
        char kind = 0;
        std::string rest;
        // Reading rest must fail: a fifth field, as in "12 D 3 4 5", makes the line bad.
        if (!(fields >> e.frame >> kind >> e.x >> e.y) || (fields >> rest) || !KnownKind(kind))
            return bad("expected \"frame kind x y\" (kinds D M U S B L E)");
        if (ended) return bad("the run ended on an earlier line; nothing may follow");
        // Equal frames pass, so a press and its release may share one; starting lastFrame at 0
        // also refuses negative frames.
        if (e.frame < lastFrame) return bad("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame));
        if (e.frame > MAX_TAPE_FRAME)
            return bad("frame " + std::to_string(e.frame) + " lies past the 24 hours a run may last");
        if (!std::isfinite(e.x) || !std::isfinite(e.y)) return bad("expected finite coordinates");
        e.kind = static_cast<InputEvent::Kind>(kind);
        if (e.kind == InputEvent::Kind::StartLevel && !(e.x >= 0.0f && e.x <= 1.0e6f && e.x == std::floor(e.x)))
            return bad("a level start needs a list index (a whole number, 0 or more)");
        ended = e.kind == InputEvent::Kind::End;
        lastFrame = e.frame;
        events.push_back(e);
    }
    return true;
}

}  // namespace App
