#pragma once
// What the headless runner is asked to do: which levels to play, how well, with which seed, and
// whether to record, replay or report (read from its command line in CommandLine.h).
#include <cstdint>
#include <string>

#include "platform/Services.h"

namespace App {

struct AutoPlayOptions {
    static constexpr int MAX_SKILL = 3;

    std::uint32_t seed = 1;
    /// List indices to play, first to last inclusive; -1 for the whole list.
    int firstLevel = -1;
    int lastLevel = -1;
    /// 0 stands still in a fight, 3 plays well.
    int skill = 2;
    /// Tries per level before the player gives it up.
    int attempts = 3;
    /// Seconds of game time one attempt may take before the player restarts it.
    double attemptSeconds = 900.0;
    /// Seconds between a level's end screen being ready and the tap, on top of the reaction time
    /// (the screens tool reads longer, to see the helicopter leave).
    double screenReadingSeconds = 0.5;
    /// Another data folder to play (a designer's, a test's); empty for the game's own.
    std::string dataFolder;
    std::string recordFile;
    std::string replayFile;
    /// Where to write the mixed sound of the run (a mono 16-bit WAV); empty plays silent.
    std::string wavFile;
    /// With wavFile: write this many seconds of a heavy fight's sounds without playing; 0 when not asked.
    double fightSoundSeconds = 0.0;
    bool report = false;
    /// Worker processes the report plays its runs in; 0 takes one per core.
    int jobs = 0;
    /// Seconds of game time to run without playing (the old smoke run); 0 when not asked.
    double seconds = 0.0;
    /// Times the requested range is played in a row in one process (a soak run); 1 plays it once.
    int loops = 1;
    /// Every this many finished levels the run prints its resident memory (kB); 0 never.
    int rssEvery = 0;
    /// Keeps every input of the run on the tape (to record it or compare runs); without it the
    /// tape holds only the last inputs, so a long run's memory stays flat.
    bool keepTape = true;
    /// A development aid: the run dies of a bad memory access after this frame, to try what a
    /// fault leaves behind (its tape and the command that replays it); 0 never.
    long faultAtFrame = 0;
    /// The least level of a log line the run writes.
    Platform::LogLevel logLevel = Platform::LogLevel::Info;
};

}  // namespace App
