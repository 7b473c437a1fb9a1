// libFuzzer target: one input is the text of an autoplay input tape. Whatever the text, the
// reader takes it or names its first bad line; a tape it takes is in frame order, within a day,
// ends at most once and last, and plays through the tape's own queue to its end.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/frontend/InputTape.h"

namespace fs = std::filesystem;

namespace {

fs::path& TapeFile() {
    static fs::path file = fs::temp_directory_path() / ("soldier-zones-fuzz-tape-" + std::to_string(::getpid()));
    return file;
}

void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz_tape: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit([] {
        std::error_code ec;
        fs::remove(TapeFile(), ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(TapeFile(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::vector<App::InputEvent> events;
    std::string error;
    if (!App::ReadTape(TapeFile(), events, error)) {
        Require(!error.empty(), "a refused tape names no reason");
        return 0;
    }
    for (std::size_t i = 0; i < events.size(); ++i) {
        Require(events[i].frame >= 0 && events[i].frame <= App::MAX_TAPE_FRAME, "a frame out of range was taken");
        Require(i == 0 || events[i].frame >= events[i - 1].frame, "frames out of order were taken");
        Require(events[i].kind != App::InputEvent::Kind::End || i + 1 == events.size(), "input after the end was taken");
    }
    App::InputTape tape(false);
    tape.Load(events);
    std::size_t played = 0;
    long frame = 0;
    while (!tape.Exhausted() && played <= events.size()) {
        while (const App::InputEvent* due = tape.NextDue(frame)) {
            tape.Keep(*due);
            ++played;
        }
        frame = tape.Exhausted() ? frame : tape.ToReplay()[played].frame;
    }
    Require(played == events.size(), "the queue did not play the tape to its end");
    return 0;
}
