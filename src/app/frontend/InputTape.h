#pragma once
// What a headless run fed the game, frame by frame: pointer presses, drags and releases, the
// development keys, and the runner's own level jumps. Written by --record, read by --replay; a
// replayed tape gives the same run as the one recorded.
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
    };
    long frame = 0;
    Kind kind = Kind::PointerDown;
    float x = 0.0f, y = 0.0f;

    bool operator==(const InputEvent&) const = default;
};

/// Writes `events` as text, one event per line; false with `error` set when the file cannot be written.
bool WriteTape(const std::filesystem::path& file, const std::vector<InputEvent>& events, std::string& error);
/// Reads a tape written by WriteTape; false with `error` naming the line on a bad one.
bool ReadTape(const std::filesystem::path& file, std::vector<InputEvent>& events, std::string& error);

}  // namespace App
