// The log's levels: a threshold drops the lines below it, the words of a line never change, and
// standard output and error get the lines of their level.
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace {

using Platform::LogLevel;

// Keeps each line with its level.
class LevelLog : public Platform::LogSink {
public:
    // Text that arrives without a level is recorded as info, so both entry points end in the same
    // list.
    void Line(std::string_view text) override { Write(LogLevel::Info, text); }
    // Copies the text, since a string_view may not outlive the call, and puts the level's name in
    // front: an error "e" is kept as "error e".
    void Write(LogLevel level, std::string_view text) override {
        lines.push_back(std::string(Platform::LogLevelName(level)) + " " + std::string(text));
    }
    std::vector<std::string> lines;
};

TEST(LogTest, TheThresholdDropsTheLinesBelowIt) {
    struct Case {
        LogLevel threshold;
        std::vector<std::string> kept;
    };
    // Each threshold keeps its own level and the ones above it, so every row is the row before
    // without its first line.
    const std::vector<Case> cases = {
        {LogLevel::Debug, {"debug d", "info i", "warning w", "error e"}},
        {LogLevel::Info, {"info i", "warning w", "error e"}},
        {LogLevel::Warning, {"warning w", "error e"}},
        {LogLevel::Error, {"error e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Platform::LogLevelName(c.threshold)));
        // Installing comes first in each round because it resets the services and the threshold;
        // done later it would undo the log and the level set below.
        Platform::Services::InstallForTests();
        auto log = std::make_shared<LevelLog>();
        Platform::Services::Get().log = log;
        Platform::SetLogThreshold(c.threshold);
        Platform::Log(LogLevel::Debug, "d");
        Platform::Log("i");
        Platform::Log(LogLevel::Warning, "w");
        Platform::Log(LogLevel::Error, "e");
        EXPECT_EQ(log->lines, c.kept);
    }
    // A fresh test set starts from the default again.
    Platform::Services::InstallForTests();
    // The last case left the threshold at Error, so Info here can only come from the new
    // installation.
    EXPECT_EQ(Platform::LogThreshold(), LogLevel::Info);
}

TEST(LogTest, AMemoryLogKeepsTheWordsWhateverTheLevel) {
    const auto services = Platform::Services::InstallForTests();
    Platform::Log(LogLevel::Warning, "Level list is empty; no level to load");
    Platform::Log(LogLevel::Error, "main scene: refused, 1 fault in the authored data");
    // The level must not appear in the stored text, unlike in LevelLog above.
    EXPECT_EQ(services.log->Lines(), (std::vector<std::string>{"Level list is empty; no level to load",
                                                               "main scene: refused, 1 fault in the authored data"}));
}

TEST(LogTest, ErrorsGoToStandardErrorTheRestToStandardOutput) {
    std::ostringstream out, err;
    // Sends both streams into strings. The old buffers must be put back before `out` and `err` go
    // out of scope, or the global streams would point at dead buffers. The checks wait until after
    // that, so a failure message reaches the real output.
    std::streambuf* oldOut = std::cout.rdbuf(out.rdbuf());
    std::streambuf* oldErr = std::cerr.rdbuf(err.rdbuf());
    Platform::StdoutLog log;
    log.Write(LogLevel::Info, "one");
    log.Write(LogLevel::Warning, "two");
    log.Write(LogLevel::Error, "three");
    log.Line("four");
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    // The info, warning and plain lines keep their order, each ended by one newline; the error is
    // missing here.
    EXPECT_EQ(out.str(), "one\ntwo\nfour\n");
    EXPECT_EQ(err.str(), "three\n");
}

TEST(LogTest, PrintfFormatsAnyLength) {
    EXPECT_EQ(Platform::Printf("%d runs in %.1f s", 540, 8.44), "540 runs in 8.4 s");
    // A result of 300 characters would show a cut-off by a small fixed buffer.
    EXPECT_EQ(Platform::Printf("%s", std::string(300, 'x').c_str()), std::string(300, 'x'));
    EXPECT_EQ(Platform::Printf("%s", ""), "");
}

}  // namespace
