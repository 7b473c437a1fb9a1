// A run that dies on a fault leaves its tape and the command that replays it; the command plays
// the same run to the moment it died.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/common/CrashTape.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as no lines, so a log that was never written fails the size
// checks below instead of throwing.
std::vector<std::string> Lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(CrashTapeTest, AKilledRunReplaysToTheMomentItDied) {
    // The process id keeps runs side by side apart; clearing first drops what an earlier process
    // of the same id left.
    const fs::path folder = fs::temp_directory_path() / ("crash_tape_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string run = "cd '" + folder.string() + "' && " + BIN_DIR + "/autoplay --data '" + DATA_DIR +
                            "' --levels 1 --fault-at-frame 4800 > killed.log 2> killed.err";
    const int status = std::system(run.c_str());
    // The shell tells a death by a signal as 128 and its number.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    // On Linux SIGSEGV is 11, so 139 is expected; a handler that ended the run by an ordinary exit
    // would give its own code.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGSEGV) << "the run dies of its fault, not of the handler";

    const std::vector<std::string> said = Lines(folder / "killed.err");
    std::string command;
    // The command stands on the line after the marker, so the loop stops one short of the end to
    // keep said[i + 1] in range; a marker on the very last line leaves the command empty.
    for (std::size_t i = 0; i + 1 < said.size(); ++i)
        if (said[i].find("replay the run to the moment it died with:") != std::string::npos) command = said[i + 1];
    ASSERT_FALSE(command.empty()) << (said.empty() ? std::string("nothing on standard error") : said.front());
    EXPECT_NE(command.find("--seed 1 "), std::string::npos) << command;
    // The quote is left open because the rest of the tape's name is not known here.
    EXPECT_NE(command.find("--replay '" + (folder / "autoplay-crash-").string()), std::string::npos) << command;

    const std::string replay = "cd '" + folder.string() + "' && " + command + " > replay.log 2>&1";
    ASSERT_NE(std::system(replay.c_str()), -1);
    const std::vector<std::string> killed = Lines(folder / "killed.log");
    const std::vector<std::string> replayed = Lines(folder / "replay.log");
    ASSERT_GT(killed.size(), 10u);
    // Strictly longer, since the line after the last shared one is read below.
    ASSERT_GT(replayed.size(), killed.size());
    for (std::size_t i = 0; i < killed.size(); ++i) ASSERT_EQ(replayed[i], killed[i]) << "line " << i + 1;
    EXPECT_NE(replayed[killed.size()].find("(frame 4800) but this one goes on; the replay stops there"), std::string::npos)
        << replayed[killed.size()];
    fs::remove_all(folder);
}

TEST(CrashTapeTest, ShellQuotingKeepsAnyPathWhole) {
    EXPECT_EQ(App::ShellQuoted("/tmp/a b"), "'/tmp/a b'");
    EXPECT_EQ(App::ShellQuoted("it's"), "'it'\\''s'");
    EXPECT_EQ(App::ShellQuoted(""), "''");
}

}  // namespace
