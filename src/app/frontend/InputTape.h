#pragma once
// What a headless run fed the game, frame by frame: pointer presses, drags and releases, the
// development keys, and the runner's own level jumps. Kept as the run goes, written by --record,
// read by --replay; a replayed tape gives the same run as the one recorded.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace App {

struct InputEvent {
    enum class Kind : char {
        PointerDown = 'D',
        PointerMove = 'M',
        PointerUp = 'U',
        Space = 'S',
        Backspace = 'B',
        StartLevel = 'L',  ///< the runner starts the game afresh at list index `x`
        End = 'E',         ///< the recorded run ended in this frame; always the tape's last line
    };
    long frame = 0;
    Kind kind = Kind::PointerDown;
    float x = 0.0f, y = 0.0f;
    long line = 0;  ///< the tape's line it was read from; 0 when it was not read from a tape

    bool operator==(const InputEvent& o) const { return frame == o.frame && kind == o.kind && x == o.x && y == o.y; }
};

/// The last frame a tape may name: the 24 hours a run may last, at 60 frames a second.
inline constexpr long MAX_TAPE_FRAME = 24L * 3600L * 60L;

/// The inputs of a run as they are fed, and a recorded tape to feed instead of deciding.
class InputTape {
public:
    /// `keepAll` keeps every input (to record the run or compare runs); otherwise only the last
    /// two, which tell a tap, so a long run's memory stays flat.
    explicit InputTape(bool keepAll = true) : keepAll(keepAll) {}

    void Keep(const InputEvent& e);
    /// True when the last input kept is a release on the spot and in the frame of the press before it.
    bool EndsInTap() const;
    const std::vector<InputEvent>& Kept() const { return kept; }

    /// `events` are played from now on; an empty list plays nothing.
    void Load(std::vector<InputEvent> events);
    bool Replaying() const { return !toReplay.empty(); }
    /// The first input of the loaded tape; only when Replaying().
    const InputEvent& FirstToReplay() const { return toReplay.front(); }
    /// The next loaded input due by `frame`, taken off the tape; nullptr when none is due.
    const InputEvent* NextDue(long frame);
    /// True once every loaded input was taken.
    bool Exhausted() const { return replayNext >= toReplay.size(); }
    /// The loaded tape, whole.
    const std::vector<InputEvent>& ToReplay() const { return toReplay; }

private:
    bool keepAll;
    std::vector<InputEvent> kept;
    std::vector<InputEvent> toReplay;
    std::size_t replayNext = 0;
};

/// Writes `events` as text, one event per line; false with `error` set when the file cannot be written.
bool WriteTape(const std::filesystem::path& file, const std::vector<InputEvent>& events, std::string& error);
/// Reads a tape written by WriteTape, checked line by line: known kinds, frames in order and
/// within MAX_TAPE_FRAME, list indices whole and not negative, nothing after the end of the run.
/// False with `error` naming the line and what is wrong on the first bad one.
bool ReadTape(const std::filesystem::path& file, std::vector<InputEvent>& events, std::string& error);

}  // namespace App
