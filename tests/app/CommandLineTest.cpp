// The tools' command lines: what each option takes, what a bad one is told, --help and --version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/frontend/CommandLine.h"

namespace {

// Picks the parser a table row goes to, so one table can hold command lines of all three tools.
enum class Tool { Game, AutoPlay, CheckData };

// Runs one tool's parser and hands back only its outcome. The parsed options land in locals and
// are dropped, so tests that check option values call the parser themselves.
App::CommandLineOutcome Parse(Tool tool, const std::vector<std::string>& args) {
    App::GameOptions game;
    App::AutoPlayOptions autoplay;
    std::vector<std::string> targets;
    switch (tool) {
        case Tool::Game: return App::ParseGameCommandLine(args, game);
        case Tool::AutoPlay: return App::ParseAutoPlayCommandLine(args, autoplay);
        case Tool::CheckData: return App::ParseCheckDataCommandLine(args, targets);
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here. A new
    // tool needs its own case above, or its rows would be judged on a default outcome.
    return {};
}

// Puts the arguments on one line with single spaces between them, to label a failing row. An empty
// last argument shows only as a trailing space: {"--data", ""} gives "--data ".
std::string Joined(const std::vector<std::string>& args) {
    std::string out;
    for (const std::string& a : args) out += (out.empty() ? "" : " ") + a;
    return out;
}

// The words are looked for anywhere in the message and in no set order, so its wording may change
// as long as it still names the option, the bad value or the limits listed.
TEST(CommandLineTest, ABadArgumentIsNamedWithWhatItTakes) {
    struct Case {
        Tool tool;
        std::vector<std::string> args;
        // Every one of these is in the message.
        std::vector<std::string> says;
    };
    // Several rows sit one step outside a limit: 4294967296 is 2^32, one more than a 32-bit
    // unsigned seed can hold, 100001 is one loop too many, and 16385 is one over the largest
    // window side. Other rows pair options that exclude each other, or give one without the option
    // it depends on.
    const std::vector<Case> cases = {
        {Tool::AutoPlay, {"--skill", "4"}, {"--skill", "4", "0", "3"}},
        {Tool::AutoPlay, {"--attempts", "0"}, {"--attempts", "1", "1000"}},
        {Tool::AutoPlay, {"--seed", "-1"}, {"--seed"}},
        {Tool::AutoPlay, {"--seed", "4294967296"}, {"--seed", "4294967296"}},
        {Tool::AutoPlay, {"--seed"}, {"--seed"}},
        {Tool::AutoPlay, {"--levels", "3-1"}, {"--levels", "A-B", "3-1"}},
        {Tool::AutoPlay, {"--levels", "x"}, {"--levels", "A-B"}},
        {Tool::AutoPlay, {"--record", "a", "--replay", "b"}, {"--record", "--replay"}},
        {Tool::AutoPlay, {"--report", "--seconds", "5"}, {"--report", "--seconds"}},
        {Tool::AutoPlay, {"--fight-sound", "5"}, {"--fight-sound", "--wav"}},
        {Tool::AutoPlay, {"--seconds", "0"}, {"--seconds", "1", "86400"}},
        {Tool::AutoPlay, {"--loops", "0"}, {"--loops", "100000"}},
        {Tool::AutoPlay, {"--loops", "100001"}, {"--loops", "100001"}},
        {Tool::AutoPlay, {"--loops", "-3"}, {"--loops"}},
        {Tool::AutoPlay, {"--loops", "2x"}, {"--loops", "2x"}},
        {Tool::AutoPlay, {"--loops"}, {"--loops"}},
        {Tool::AutoPlay, {"--rss-every", "0"}, {"--rss-every", "1"}},
        {Tool::AutoPlay, {"--data", ""}, {"--data", "folder"}},
        {Tool::AutoPlay, {"--frobnicate"}, {"--frobnicate", "--help"}},
        {Tool::AutoPlay, {"--seed", "1", "--seed", "2"}, {"--seed"}},
        {Tool::Game, {"--window", "720"}, {"--window", "WIDTHxHEIGHT", "16384", "720"}},
        {Tool::Game, {"--window", "0x720"}, {"--window", "0x720"}},
        {Tool::Game, {"--window", "720x16385"}, {"--window", "720x16385"}},
        {Tool::Game, {"--window", "720x1280x"}, {"--window"}},
        {Tool::Game, {"--skill", "2"}, {"--skill", "--autoplay", "--replay"}},
        {Tool::Game, {"--autoplay", "--skill", "9"}, {"--skill", "0", "3"}},
        // Recording, replaying and reporting belong to the headless runner alone.
        {Tool::Game, {"--autoplay", "--report"}, {"--report"}},
        {Tool::Game, {"--autoplay", "--record", "x"}, {"--record"}},
        {Tool::Game, {"level3"}, {"level3"}},
        {Tool::Game, {"--replay", "run.tape", "--window", "720x1280"}, {"--window", "--replay"}},
        {Tool::CheckData, {"--data-root", "data"}, {"--data-root"}},
    };
    for (const Case& c : cases) {
        // The expectations below don't stop the loop, so the trace is what tells which row failed.
        SCOPED_TRACE(Joined(c.args));
        const App::CommandLineOutcome out = Parse(c.tool, c.args);
        EXPECT_FALSE(out.run);
        // A refused line and a request for help both leave run false; the exit code tells them
        // apart.
        EXPECT_EQ(out.exitCode, App::COMMAND_LINE_ERROR);
        for (const std::string& word : c.says) EXPECT_NE(out.message.find(word), std::string::npos) << out.message;
    }
}

// The numbers given are all different, as are the three names, so a value stored in the wrong
// field shows up.
TEST(CommandLineTest, TheHeadlessRunnerReadsItsOptions) {
    App::AutoPlayOptions o;
    const App::CommandLineOutcome out = App::ParseAutoPlayCommandLine(
        {"--seed", "7", "--levels", "1-3", "--skill", "0", "--attempts", "2", "--loops", "100000", "--rss-every", "25",
         "--data", "mine", "--record", "run.tape", "--wav", "run.wav", "--fight-sound", "30", "--seconds", "12"},
        o);
    // Stops here if the line was refused, since the fields would then say nothing, and prints the
    // parser's reason.
    ASSERT_TRUE(out.run) << out.message;
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.firstLevel, 1);
    EXPECT_EQ(o.lastLevel, 3);
    EXPECT_EQ(o.skill, 0);
    EXPECT_EQ(o.attempts, 2);
    // The largest count accepted; the table of bad arguments has 100001 refused.
    EXPECT_EQ(o.loops, 100000);
    EXPECT_EQ(o.rssEvery, 25);
    EXPECT_EQ(o.dataFolder, "mine");
    EXPECT_EQ(o.recordFile, "run.tape");
    EXPECT_EQ(o.wavFile, "run.wav");
    EXPECT_EQ(o.fightSoundSeconds, 30.0);
    EXPECT_EQ(o.seconds, 12.0);

    // A fresh struct, so nothing from the first parse can pass for a result of this one. A single
    // level number sets both ends of the range: "2" gives first 2 and last 2.
    App::AutoPlayOptions one;
    ASSERT_TRUE(App::ParseAutoPlayCommandLine({"--levels", "2", "--replay", "run.tape", "--seed", "4294967295"}, one).run);
    EXPECT_EQ(one.firstLevel, 2);
    EXPECT_EQ(one.lastLevel, 2);
    EXPECT_EQ(one.replayFile, "run.tape");
    // 2^32 - 1, the largest 32-bit seed, which a signed int could not hold.
    EXPECT_EQ(one.seed, 4294967295u);

    // Nothing given: the whole list once, seed 1, skill 2.
    App::AutoPlayOptions none;
    ASSERT_TRUE(App::ParseAutoPlayCommandLine({}, none).run);
    // Seed and skill are compared with a fresh struct, so changing those defaults there doesn't
    // break this test. The first level, loops and report are pinned to literals.
    const App::AutoPlayOptions defaults;
    EXPECT_EQ(none.seed, defaults.seed);
    // -1 marks that no range was asked for.
    EXPECT_EQ(none.firstLevel, -1);
    EXPECT_EQ(none.skill, defaults.skill);
    EXPECT_EQ(none.loops, 1);
    EXPECT_FALSE(none.report);
}

TEST(CommandLineTest, TheGameReadsItsWindowDataAndPlayingOptions) {
    App::GameOptions o;
    ASSERT_TRUE(App::ParseGameCommandLine({"--window", "720x1280", "--data", "mine"}, o).run);
    EXPECT_EQ(o.windowWidth, 720);
    EXPECT_EQ(o.windowHeight, 1280);
    EXPECT_EQ(o.dataFolder, "mine");
    EXPECT_FALSE(o.autoplay);

    // The playing options come before or after --autoplay alike.
    App::GameOptions played;
    // --levels stands before --autoplay here, yet playing options with neither --autoplay nor
    // --replay are refused, so the parser can't judge them until it has read the whole line.
    const App::CommandLineOutcome out = App::ParseGameCommandLine(
        {"--levels", "1-2", "--autoplay", "--loops", "3", "--seed", "5", "--skill", "3", "--attempts", "4"}, played);
    ASSERT_TRUE(out.run) << out.message;
    EXPECT_TRUE(played.autoplay);
    EXPECT_EQ(played.windowWidth, 0) << "no --window keeps the game's own size";
    EXPECT_EQ(played.play.firstLevel, 1);
    EXPECT_EQ(played.play.lastLevel, 2);
    EXPECT_EQ(played.play.loops, 3);
    EXPECT_EQ(played.play.seed, 5u);
    EXPECT_EQ(played.play.skill, 3);
    EXPECT_EQ(played.play.attempts, 4);
}

// --replay admits the playing options without --autoplay and leaves autoplay false, so a replay is
// recognised by its file name being set.
TEST(CommandLineTest, TheGameReplaysATapeOfTheRunItNames) {
    App::GameOptions o;
    const App::CommandLineOutcome out = App::ParseGameCommandLine({"--replay", "run.tape", "--seed", "3", "--levels", "1"}, o);
    ASSERT_TRUE(out.run) << out.message;
    EXPECT_EQ(o.replayFile, "run.tape");
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.play.seed, 3u);
    EXPECT_EQ(o.play.firstLevel, 1);
}

TEST(CommandLineTest, CheckDataTakesFilesAndFoldersInOrder) {
    std::vector<std::string> targets;
    ASSERT_TRUE(App::ParseCheckDataCommandLine({"data/scene.json", "data/levels"}, targets).run);
    // Comparing whole vectors checks the order as well as the contents.
    EXPECT_EQ(targets, (std::vector<std::string>{"data/scene.json", "data/levels"}));
    std::vector<std::string> none;
    // No targets is a valid line and leaves the list empty.
    ASSERT_TRUE(App::ParseCheckDataCommandLine({}, none).run);
    EXPECT_TRUE(none.empty());
}

TEST(CommandLineTest, EveryToolAnswersHelpAndVersion) {
    struct Case {
        Tool tool;
        std::string name;
        // Options its help must list.
        std::vector<std::string> lists;
    };
    const std::vector<Case> cases = {
        {Tool::Game, "game", {"--window", "--data", "--autoplay", "--levels", "--seed", "--skill", "--loops"}},
        {Tool::AutoPlay,
         "autoplay",
         {"--seed", "--levels", "--skill", "--attempts", "--record", "--replay", "--report", "--seconds", "--data",
          "--wav", "--fight-sound", "--loops", "--rss-every"}},
        {Tool::CheckData, "check-data", {"FILE|FOLDER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Asking for help is no error, but run stays false so that the tool prints the message and
        // goes no further.
        const App::CommandLineOutcome help = Parse(c.tool, {"--help"});
        EXPECT_FALSE(help.run);
        EXPECT_EQ(help.exitCode, 0);
        for (const std::string& option : c.lists) EXPECT_NE(help.message.find(option), std::string::npos) << option;
        EXPECT_NE(help.message.find("--version"), std::string::npos);
        const App::CommandLineOutcome version = Parse(c.tool, {"--version"});
        EXPECT_FALSE(version.run);
        EXPECT_EQ(version.exitCode, 0);
        // The whole text must match: name, one space, version and one newline. Taking the version
        // from ToolVersion() keeps the test valid when the number changes.
        EXPECT_EQ(version.message, c.name + " " + App::ToolVersion() + "\n");
    }
}

}  // namespace
