// The automatic player end to end, on the shipped data: short runs with fixed seeds.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "app/frontend/AutoPlayer.h"
#include "app/frontend/BalanceReport.h"
#include "app/frontend/FrontEndServices.h"
#include "progress/Constants.h"
#include "flow/LevelManager.h"
#include "progress/Statistics.h"
#include "platform/Text.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"

namespace {

// The step handed to every Frame call in this file. It never depends on real time, which the tests
// that compare two runs event by event rely on.
constexpr float FRAME = 1.0f / 60.0f;
// Equals 216,000 frames. It bounds a run that never finishes, so that such a run fails its test
// instead of hanging it.
constexpr long MAX_FRAMES = 60L * 60L * 60L;  // an hour of game time

// What Play copies out of a run, so the tests can compare runs after the player and its services
// have gone.
struct Played {
    std::vector<App::LevelResult> results;
    std::vector<std::string> log;
    std::vector<App::InputEvent> tape;
    std::vector<std::pair<int, int>> storedAfterCompletions;  // (stored list index, shown level number)
    // Stays 0 if no scene or no LevelManager is there right after Start.
    int listLength = 0;  // entries of the level list played from
};

// Plays `options` to the end with the headless services, watching the stored counters after
// each completion.
Played Play(App::AutoPlayOptions options, std::vector<App::InputEvent> replay = {}) {
    // The log is shared with the installed services and read here at the end. Keyboard is declared
    // before the player, which is given a reference to it, so it is destroyed after the player.
    auto log = std::make_shared<Platform::MemoryLog>();
    const auto keyboard = App::InstallServices(App::RunMode::Headless, log, options.seed);
    App::AutoPlayer player(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
    Played out;
    // EXPECT and not ASSERT, because a gtest ASSERT returns without a value and so cannot stand in
    // a function that returns Played.
    EXPECT_TRUE(player.Start(std::move(replay)));
    if (player.GetScene())
        if (const auto* list = player.GetScene()->FindObjectOfType<Gameplay::LevelManager>())
            out.listLength = list->LevelsCount();
    std::size_t seen = 0;
    // `seen` lives outside the loop, so a result is handled once, in the frame that adds it. The
    // counters must be read then, since the next completion overwrites them. A lost level adds no
    // pair, and a missing preference would show as -1.
    for (long frame = 0; frame < MAX_FRAMES && !player.Done(); ++frame) {
        player.Frame(FRAME);
        for (; seen < player.Results().size(); ++seen)
            if (player.Results()[seen].completed)
                out.storedAfterCompletions.emplace_back(
                    Platform::Services::Get().preferences->GetInt(
                        Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, -1),
                    Gameplay::Statistics::Level());
    }
    // Fails when the loop ended on the frame cap rather than by the player finishing.
    EXPECT_TRUE(player.Done());
    out.results = player.Results();
    out.log = log->Lines();
    out.tape = player.Tape();
    return out;
}

// Both ends are list indices and count as played: Levels(0, 2) gives three results, the tutorial
// at index 0 and two levels.
App::AutoPlayOptions Levels(int first, int last, int skill = 2, std::uint32_t seed = 1) {
    App::AutoPlayOptions o;
    o.firstLevel = first;
    o.lastLevel = last;
    o.skill = skill;
    o.seed = seed;
    return o;
}

TEST(AutoPlayerTest, TheTutorialAndTheFirstTwoLevelsAreWonAtSkillTwoAndMoveTheStoredCounters) {
    const Played run = Play(Levels(0, 2));
    ASSERT_EQ(run.results.size(), 3u);
    for (const App::LevelResult& r : run.results) {
        SCOPED_TRACE(App::ResultLine(r));
        EXPECT_TRUE(r.completed);
        EXPECT_GT(r.kills, 0);
        // A kill is worth 2 coins and nothing else pays, so 7 kills must give exactly 14.
        EXPECT_EQ(r.coinsEarned, 2 * r.kills);
        EXPECT_LE(r.coinsSpent, r.coinsEarned);
    }
    // The stored index moves on to the next entry (after the last, back to the first after the
    // tutorial) and the shown number counts up from 1.
    const int count = run.listLength;
    // With five entries the index after entry 2 is 3. With just three it wraps to 1, because index
    // 0 is the tutorial and is not played again.
    const int afterLast = 3 < count ? 3 : 1;
    EXPECT_EQ(run.storedAfterCompletions, (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}, {afterLast, 4}}));
}

// A run started at a later entry (autoplay --levels, or afresh after an attempt given up) is a
// player who has passed the entries before it: the HUD shows their count plus one, as it would
// have had he played them, and the completion counts on from there.
TEST(AutoPlayerTest, ARunStartedLaterShowsTheLevelNumberOfThatEntry) {
    // Finishing index 2 must store index 3 and show level 4. No wrap is allowed for here, so the
    // shipped list needs more than three entries.
    const Played run = Play(Levels(2, 2));
    ASSERT_EQ(run.results.size(), 1u);
    ASSERT_TRUE(run.results[0].completed);
    EXPECT_EQ(run.storedAfterCompletions, (std::vector<std::pair<int, int>>{{3, 4}}));
}

// Both runs share one process, so static state left by the first, such as coins or counters, would
// show up here as a difference in the second.
TEST(AutoPlayerTest, OneSeedGivesTheSameRunLineForLine) {
    const Played a = Play(Levels(1, 2, 3, 5));
    const Played b = Play(Levels(1, 2, 3, 5));
    EXPECT_EQ(a.log, b.log);
    EXPECT_EQ(a.tape, b.tape);
    // Only the seed differs from the runs above. Without this check a player that ignored its seed
    // would pass.
    const Played other = Play(Levels(1, 2, 3, 6));
    EXPECT_NE(a.tape, other.tape) << "another seed should play differently";
}

TEST(AutoPlayerTest, ARecordedRunReplaysToTheSameLog) {
    const Played recorded = Play(Levels(0, 1, 2, 3));
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's tape.
    const auto file = std::filesystem::temp_directory_path() / ("autoplay_tape_" + std::to_string(::getpid()));
    std::string error;
    ASSERT_TRUE(App::WriteTape(file, recorded.tape, error)) << error;
    std::vector<App::InputEvent> tape;
    ASSERT_TRUE(App::ReadTape(file, tape, error)) << error;
    std::filesystem::remove(file);
    EXPECT_EQ(tape, recorded.tape);
    // The options must match the recording, seed included, because Play also passes the seed to
    // the services and not just to the player.
    const Played replayed = Play(Levels(0, 1, 2, 3), tape);
    EXPECT_EQ(replayed.log, recorded.log);
}

TEST(AutoPlayerTest, ABrokenTapeNamesItsLineAndWhatIsWrong) {
    struct BadTape {
        const char* what;
        std::string text;
        // Begins with a colon because the text is searched for inside the whole message, where the
        // file's path may come before the line number.
        std::string expected;  // part of the error, its line first
    };
    const std::string head = "autoplay input tape 1\n0 L 1 0\n";
    // The day limit is 24 * 3600 * 60 = 5184000 frames, so 5184001 is the first frame refused.
    // 1e39 is a valid number but exceeds the largest float, about 3.4e38.
    const std::vector<BadTape> cases = {
        {"not a tape", "hello\n", ":1: not an input tape"},
        {"frames out of order", head + "3 D 10 20\n2 U 10 20\n", ":4: frame 2 comes after frame 3"},
        {"an unknown kind", head + "3 Q 10 20\n", ":3: expected \"frame kind x y\""},
        {"a field too many", head + "3 D 10 20 30\n", ":3: expected"},
        {"a frame past a day", head + "5184001 D 10 20\n", ":3: frame 5184001 lies past the 24 hours"},
        {"a level start of a fraction", head + "3 L 1.5 0\n", ":3: a level start needs a list index"},
        {"a level start below zero", head + "3 L -1 0\n", ":3: a level start needs a list index"},
        {"a coordinate beyond any float", head + "3 D 1e39 0\n", ":3: expected"},
        {"input after the end of the run", head + "3 E 0 0\n4 D 1 1\n", ":4: the run ended on an earlier line"},
    };
    const auto file = std::filesystem::temp_directory_path() / ("autoplay_bad_tape_" + std::to_string(::getpid()));
    for (const BadTape& c : cases) {
        SCOPED_TRACE(c.what);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // ReadTape opens it. Opening also truncates, so nothing of the previous case remains.
        std::ofstream(file) << c.text;
        std::vector<App::InputEvent> tape;
        std::string error;
        EXPECT_FALSE(App::ReadTape(file, tape, error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    std::filesystem::remove(file);
}

// A tape cut short, or one whose recorded run ended earlier than the replay does, stops the
// replay where the tape says, with a line naming the place, instead of running to the cap.
TEST(AutoPlayerTest, ATapeThatEndsBeforeItsRunStopsTheReplayThere) {
    const Played recorded = Play(Levels(1, 1));
    // Ensures that the half taken below is not empty, since its last event is read.
    ASSERT_GE(recorded.tape.size(), 10u);
    // The End event is the last one, so cutting the tape in half drops it. That is what makes the
    // first cut a tape with no end at all.
    ASSERT_EQ(recorded.tape.back().kind, App::InputEvent::Kind::End);
    const auto file = std::filesystem::temp_directory_path() / ("autoplay_cut_tape_" + std::to_string(::getpid()));
    std::string error;
    // Passes the events through a file, since the messages expected below name lines of the tape
    // as written.
    const auto readBack = [&](std::vector<App::InputEvent> events) {
        EXPECT_TRUE(App::WriteTape(file, events, error)) << error;
        std::vector<App::InputEvent> tape;
        EXPECT_TRUE(App::ReadTape(file, tape, error)) << error;
        return tape;
    };
    struct Cut {
        const char* what;
        std::vector<App::InputEvent> events;
        std::string expected;
    };
    std::vector<App::InputEvent> half(recorded.tape.begin(), recorded.tape.begin() + recorded.tape.size() / 2);
    std::vector<App::InputEvent> earlyEnd = half;
    // One frame after the last kept event, so the frames stay in order and the reader accepts the
    // tape. The fault shows only when it is played.
    earlyEnd.push_back({half.back().frame + 1, App::InputEvent::Kind::End, 0.0f, 0.0f});
    const std::string lastLine = std::to_string(half.size() + 1);  // the header is line 1
    const std::vector<Cut> cuts = {
        {"cut short in the middle", half, "the tape ended at line " + lastLine + " (frame " +
                                              std::to_string(half.back().frame) + ") before its run did"},
        {"an end moved earlier", earlyEnd, "the recorded run ended at the tape's line " +
                                               std::to_string(earlyEnd.size() + 1) + " (frame " +
                                               std::to_string(earlyEnd.back().frame) + ") but this one goes on"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        const Played replayed = Play(Levels(1, 1), readBack(c.events));
        // Must hold before log.back() is used in the failure message below.
        ASSERT_FALSE(replayed.log.empty());
        EXPECT_NE(std::find_if(replayed.log.begin(), replayed.log.end(),
                               [&](const std::string& l) { return l.find(c.expected) != std::string::npos; }),
                  replayed.log.end())
            << replayed.log.back();
        // The replay may stop with no result or with an unfinished one. What it must not do is
        // report the level as won.
        EXPECT_TRUE(replayed.results.empty() || !replayed.results.back().completed);
    }
    std::filesystem::remove(file);
}

// A level given up on the clock counts what it came to like any other: every coin is a kill's.
TEST(AutoPlayerTest, AnAttemptGivenUpOnTheClockKeepsItsKills) {
    // Skill 0 with a single attempt of 60 seconds, so the clock ends the level before it is won
    // and no second try hides the outcome.
    App::AutoPlayOptions options = Levels(2, 2, 0);
    options.attempts = 1;
    options.attemptSeconds = 60.0;
    const Played run = Play(options);
    ASSERT_EQ(run.results.size(), 1u);
    const App::LevelResult& r = run.results.front();
    EXPECT_FALSE(r.completed) << App::ResultLine(r);
    EXPECT_GT(r.kills, 0) << App::ResultLine(r);
    EXPECT_EQ(r.coinsEarned, r.kills * 2) << App::ResultLine(r);
}

// Level starts on a tape are checked against the list before anything plays.
TEST(AutoPlayerTest, ATapeStartingALevelPastTheListIsRefused) {
    // Set up by hand because Play expects Start to succeed, and here it must return false.
    auto log = std::make_shared<Platform::MemoryLog>();
    const auto keyboard = App::InstallServices(App::RunMode::Headless, log, 1);
    App::AutoPlayer player(Levels(1, 1), *keyboard, App::ScreenSize{1280.0f, 720.0f});
    // A level start carries its list index in the event's first coordinate, hence the float 99.
    App::InputEvent start{0, App::InputEvent::Kind::StartLevel, 99.0f, 0.0f};
    start.line = 2;
    EXPECT_FALSE(player.Start({start}));
    ASSERT_FALSE(log->Lines().empty());
    EXPECT_NE(log->Lines().back().find("the tape's line 2 starts list index 99; the list has"), std::string::npos)
        << log->Lines().back();
}

}  // namespace

namespace {

TEST(BalanceReportTest, ARowSumsItsRunsAndTheTimeCountsWinsOnly) {
    App::BalanceCell cell;
    cell.level = 4;
    cell.skill = 2;
    App::LevelResult won;
    won.completed = true;
    won.seconds = 100.0;
    won.kills = 10;
    // Copied from the won run, so the two differ only in the fields set below.
    App::LevelResult lost = won;
    lost.completed = false;
    lost.seconds = 30.0;
    lost.kills = 4;
    cell.runs = {won, lost};
    App::BalanceCell lostOnly = cell;
    lostOnly.skill = 1;
    lostOnly.runs = {lost};
    // A cell with no runs at all, which must not lead to a division by zero in any of the formats.
    const App::BalanceCell none{5, 3, {}};
    const std::vector<App::BalanceCell> cells = {cell, lostOnly, none};

    const std::string table = App::BalanceTable(cells);
    // Kills are 10 and 4: mean 7, deviation sqrt((9 + 9) / 2) = 3, dividing by the number of runs
    // and not by one less. The time takes only the won run, so it is 100 and not the 65 that both
    // would give.
    EXPECT_NE(table.find("| 4 | 2 | 2 | 50% | 100 ± 0 | 7.0 ± 3.0 |"), std::string::npos) << table;
    // Without a win the time is a dash, while the kills of the lost run still count.
    EXPECT_NE(table.find("| 4 | 1 | 1 | 0% | – | 4.0 ± 0.0 |"), std::string::npos) << table;

    // The same numbers for a chart: no win leaves the time empty (a gap, not a time of 0).
    const std::string csv = App::BalanceCsv(cells);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "level,skill,runs,wins,win_rate,time_mean,time_sd,kills_mean,kills_sd,coins_earned_mean,"
              "coins_earned_sd,coins_spent_mean,coins_spent_sd,damage_taken_mean,damage_taken_sd");
    EXPECT_NE(csv.find("\n4,2,2,1,0.5000,100.00,0.00,7.00,3.00,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("\n4,1,1,0,0.0000,,,4.00,0.00,"), std::string::npos) << csv;
    // With no runs the win rate is 0 and the time fields are empty, but the kills mean is written
    // as 0.00.
    EXPECT_NE(csv.find("\n5,3,0,0,0.0000,,,0.00,"), std::string::npos) << csv;

    const nlohmann::json json = nlohmann::json::parse(App::BalanceJson(cells));
    ASSERT_EQ(json["cells"].size(), 3u);
    EXPECT_EQ(json["cells"][0]["winRate"], 0.5);
    EXPECT_EQ(json["cells"][0]["timeToFinish"]["mean"], 100.0);
    EXPECT_EQ(json["cells"][0]["kills"]["deviation"], 3.0);
    EXPECT_EQ(json["cells"][0]["results"].size(), 2u);
    EXPECT_EQ(json["cells"][0]["results"][1]["completed"], false);
    // A missing time is null here, in step with the empty CSV field, so a reader cannot take it
    // for 0 seconds.
    EXPECT_TRUE(json["cells"][1]["timeToFinish"].is_null());
}

TEST(BalanceReportTest, WritesTheTableAndItsNumbersBesideIt) {
    const auto folder = std::filesystem::temp_directory_path() / ("balance_report_" + std::to_string(::getpid()));
    App::LevelResult won;
    won.completed = true;
    won.seconds = 90.0;
    const std::vector<App::BalanceCell> cells = {{1, 2, {won}}};
    std::string error;
    // Neither the folder nor its "report" subfolder exists yet, so the writer has to create both
    // levels.
    ASSERT_TRUE(App::WriteBalanceReport(cells, folder / "report", error)) << error;
    for (const char* name : {"balance.md", "balance.csv", "balance.json"}) {
        std::ifstream in(folder / "report" / name);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find("90"), std::string::npos) << name << ": " << text;
    }
    // A folder that cannot be made is an error, not a silent loss.
    std::ofstream(folder / "file") << "x";
    // A regular file stands where a parent folder would have to be, so creating the path must
    // fail.
    EXPECT_FALSE(App::WriteBalanceReport(cells, folder / "file" / "report", error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Standing still in the fights loses the first level (seed 3 loses both tries); the losing screen
// shows the kills and its restart plays the same level again from 0 coins.
TEST(AutoPlayerTest, StandingStillLosesAndTheRestartReplaysTheLevelFromNoCoins) {
    // Runs its own loop instead of Play, because the losing screen and the restarted level have to
    // be observed between frames.
    App::AutoPlayOptions options = Levels(1, 1, 0, 3);
    options.attempts = 2;
    auto log = std::make_shared<Platform::MemoryLog>();
    const auto keyboard = App::InstallServices(App::RunMode::Headless, log, options.seed);
    App::AutoPlayer player(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
    ASSERT_TRUE(player.Start());
    std::string killsShown;
    // -1 means not yet seen, so a restart that never happens cannot pass for one with 0 coins.
    int coinsAtRestart = -1, levelAtRestart = -1;
    bool sawLosingScreen = false;
    for (long frame = 0; frame < MAX_FRAMES && !player.Done(); ++frame) {
        player.Frame(FRAME);
        // Scene, screen and manager are looked up again after every frame, so no pointer is kept
        // across the restart.
        Platform::Scene* scene = player.GetScene();
        const auto* ui = scene ? scene->FindObjectOfType<Gameplay::SceneUI>() : nullptr;
        const Gameplay::LosingScreen* losing = ui ? ui->LosingScreen() : nullptr;
        // Takes the text once, at the first loss. The second loss must not replace it.
        if (losing && losing->IsShown() && losing->KilledEnemiesCountText() && !sawLosingScreen) {
            sawLosingScreen = true;
            killsShown = losing->KilledEnemiesCountText()->String();
        }
        const auto* manager = scene ? scene->FindObjectOfType<Gameplay::LevelManager>() : nullptr;
        // The restart is the first frame after the loss with the screen hidden and a level
        // present. Sampling just that frame matters, as later kills would add coins.
        if (sawLosingScreen && levelAtRestart < 0 && manager && manager->CurrentLevel() && losing && !losing->IsShown()) {
            levelAtRestart = manager->CurrentLevelNumber();
            coinsAtRestart = Gameplay::Statistics::Coins;
        }
    }
    // Both tries at one level make a single result, whose `attempts` counts them.
    ASSERT_EQ(player.Results().size(), 1u);
    const App::LevelResult& r = player.Results().front();
    EXPECT_FALSE(r.completed) << App::ResultLine(r);
    EXPECT_EQ(r.attempts, 2);
    ASSERT_TRUE(sawLosingScreen);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // number free.
    EXPECT_EQ(killsShown.rfind("TOTAL KILLS: ", 0), 0u) << killsShown;
    EXPECT_EQ(levelAtRestart, 1);
    EXPECT_EQ(coinsAtRestart, 0);
}

}  // namespace
