/*
 * Checks what the static report calls of MyAnalytics write to the log and which counters they
 * leave in the preferences. ServicesTestBase installs test services and resets the static state
 * around each test. A counter case depends on its order: seed the preferences, make the component
 * that reads them, set the number of distinct levels, then report the starts. The timer tests also
 * tick the scene, because the time in a win or loss line follows LevelLengthTimer.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <climits>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAnalytics.h"

using namespace ServicesTest;
using Gameplay::LevelLengthTimer;
using Gameplay::MyAnalytics;

namespace {

struct Start {
    int level;
    std::string difficulty;
    bool restart;
};

class MyAnalyticsTest : public ::testing::Test, public ServicesTestBase {
protected:
    /// A facade component made now, reading the counters as they stand in the store.
    void MakeFacade() { scene.CreateObject("Analytics")->AddComponent<MyAnalytics>(); }
    // Reads the saved copy, not the facade's own value, so a counter that changed but was not
    // saved is noticed. at() has no default to offer for a key that was not written.
    int Stored(std::string_view key) const { return services.preferences->Saved().at(std::string(key)); }
};

// --- start reports ---

struct StartCase {
    const char* name;
    int storedTotal, storedIncremental, storedPrevious;  // -2: key never written
    int uniqueLevels;                                      // 0: left unset
    std::vector<Start> starts;
    // The last start's line is compared in full; earlier starts are checked by the number of lines
    // alone.
    std::string lastLine;
    int total, incremental, previous;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartReportTest : public MyAnalyticsTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartReportTest, LogsTheLineAndKeepsTheCounters) {
    const StartCase& c = GetParam();
    // Seeding has to come before MakeFacade, as the component takes its counters from the store
    // when it is made. A -2 leaves the key absent, which is different from storing 0 and exercises
    // the default.
    if (c.storedTotal != -2) services.preferences->SetInt(MyAnalytics::TOTAL_LEVEL_START_COUNTER_KEY, c.storedTotal);
    if (c.storedIncremental != -2)
        services.preferences->SetInt(MyAnalytics::LEVEL_INCREMENTAL_NUMBER_KEY, c.storedIncremental);
    if (c.storedPrevious != -2) services.preferences->SetInt(MyAnalytics::LEVEL_PREVIOUS_NUMBER_KEY, c.storedPrevious);
    MakeFacade();
    if (c.uniqueLevels) MyAnalytics::SetUniqueLevelsCount(c.uniqueLevels);
    for (const Start& s : c.starts) MyAnalytics::LevelStart(s.level, s.difficulty, s.restart);

    // One line per start. It is an ASSERT because back() below must not run on an empty list.
    ASSERT_EQ(Lines().size(), c.starts.size());
    EXPECT_EQ(Lines().back(), c.lastLine);
    EXPECT_EQ(Stored(MyAnalytics::TOTAL_LEVEL_START_COUNTER_KEY), c.total);
    EXPECT_EQ(Stored(MyAnalytics::LEVEL_INCREMENTAL_NUMBER_KEY), c.incremental);
    EXPECT_EQ(Stored(MyAnalytics::LEVEL_PREVIOUS_NUMBER_KEY), c.previous);
}

// levelName is the level passed in, while currentLevel is the sequence number, which a restart
// does not advance: five starts with one restart give a total of 5 and a sequence of 4. Ending on
// that restart turns levelRandom to False with the same counters. In the wrap case INT_MAX + 1
// becomes INT_MIN, and with the level count unset the divisor is INT_MIN too, hence levelLoop 1.
// An empty difficulty leaves two spaces after levelDiff.
INSTANTIATE_TEST_SUITE_P(
    Analytics, StartReportTest,
    ::testing::Values(
        StartCase{"FreshInstall", -2, -2, -2, 0, {{1, "easy", false}},
                  "Analytics - LevelStart: currentLevel: 1 levelName: 1 totalLevelsPlayed: 1 levelLoop: 0 levelDiff: easy levelRandom: False",
                  1, 1, 1},
        // The program started again with what the first run saved, and the level restarted.
        StartCase{"RestartAfterProgramRestart", 1, 1, 1, 0, {{1, "easy", true}},
                  "Analytics - LevelStart: currentLevel: 1 levelName: 1 totalLevelsPlayed: 2 levelLoop: 0 levelDiff: easy levelRandom: False",
                  2, 1, 1},
        StartCase{"FifthStartOfFourLevels", -2, -2, -2, 4,
                  {{1, "a", false}, {2, "a", false}, {2, "a", true}, {3, "a", false}, {4, "a", false}},
                  "Analytics - LevelStart: currentLevel: 4 levelName: 4 totalLevelsPlayed: 5 levelLoop: 0 levelDiff: a levelRandom: True",
                  5, 4, 4},
        StartCase{"RestartIsNeverRandom", -2, -2, -2, 4,
                  {{1, "a", false}, {2, "a", false}, {3, "a", false}, {4, "a", false}, {4, "a", true}},
                  "Analytics - LevelStart: currentLevel: 4 levelName: 4 totalLevelsPlayed: 5 levelLoop: 0 levelDiff: a levelRandom: False",
                  5, 4, 4},
        StartCase{"NoDifficulty", -2, -2, -2, 0, {{3, "", false}},
                  "Analytics - LevelStart: currentLevel: 1 levelName: 3 totalLevelsPlayed: 1 levelLoop: 0 levelDiff:  levelRandom: False",
                  1, 1, 3},
        // Counters saved at the top of the int range wrap instead of overflowing.
        StartCase{"CountersWrapAtTheTopOfTheRange", INT_MAX, INT_MAX, 7, 0, {{8, "", false}},
                  "Analytics - LevelStart: currentLevel: -2147483648 levelName: 8 totalLevelsPlayed: -2147483648 levelLoop: 1 levelDiff:  levelRandom: False",
                  INT_MIN, INT_MIN, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MyAnalyticsTest, TheStartReportIsLoggedBeforeOnLevelStartIsRaised) {
    struct Probe {
        std::size_t linesAtRaise = 0;
        const std::vector<std::string>* lines = nullptr;
        void Heard() { linesAtRaise = lines->size(); }
    } probe;
    // Points at the log's live list, so Heard sees its size at the moment of the event.
    probe.lines = &Lines();
    MyAnalytics::OnLevelStart.Subscribe(&probe, &Probe::Heard);
    MyAnalytics::LevelStart(1, "", false);
    // A 0 here would mean that the event came before the line, or was not raised at all.
    EXPECT_EQ(probe.linesAtRaise, 1u);
}

// --- the level loop ---

struct LoopCase {
    int uniqueLevels;  // 0: left unset
    // The value before the test's own LevelStart, which adds one to it.
    int storedIncremental;
    int loop;
};
// Test lists and failures show a case by its numbers rather than its bytes.
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << "unique levels " << c.uniqueLevels << ", stored sequence " << c.storedIncremental << ", loop " << c.loop;
}

class LevelLoopTest : public MyAnalyticsTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LevelLoopTest, DividesTheSequenceNumberByOneMoreThanTheDistinctLevels) {
    const LoopCase& c = GetParam();
    services.preferences->SetInt(MyAnalytics::LEVEL_INCREMENTAL_NUMBER_KEY, c.storedIncremental);
    MakeFacade();
    if (c.uniqueLevels) MyAnalytics::SetUniqueLevelsCount(c.uniqueLevels);
    MyAnalytics::LevelStart(1, "", false);  // a new level: the sequence number grows by one
    EXPECT_EQ(MyAnalytics::LevelLoop(), c.loop);
}

// The loop is (stored + 1) / (unique levels + 1) in whole numbers. With 10 levels the divisor is
// 11: stored 9 gives 10 / 11 = 0, stored 10 gives 11 / 11 = 1, stored 20 gives 21 / 11 = 1 and
// stored 21 gives 22 / 11 = 2. The last case wraps twice: INT_MAX + 1 is INT_MIN, and dividing
// that by -1 has no int result.
INSTANTIATE_TEST_SUITE_P(Analytics, LevelLoopTest,
                         ::testing::Values(LoopCase{10, 0, 0}, LoopCase{10, 9, 0}, LoopCase{10, 10, 1},
                                           LoopCase{10, 20, 1}, LoopCase{10, 21, 2},
                                           LoopCase{0, 1000000, 0},     // unset: the divisor wraps to the most negative
                                           LoopCase{-1, 5, 0},          // a divisor of 0 gives 0
                                           LoopCase{-2, INT_MAX, INT_MIN}));  // most negative / -1 wraps to itself

// --- win, loss and the other reports ---

class LevelTimerTest : public MyAnalyticsTest {
protected:
    // The timer learns of a new level from OnLevelStart, so it has to be in the scene before a
    // test calls LevelStart.
    LevelTimerTest() {
        MakeFacade();
        scene.CreateObject("Timer")->AddComponent<LevelLengthTimer>();
    }
};

TEST_F(LevelTimerTest, ALossLogsTheWholeSecondsSinceTheStartAndFreezesThem) {
    MyAnalytics::LevelStart(2, "hard", false);
    RunSeconds(37.0f);
    MyAnalytics::LevelFailed(40, 12);
    const std::string loss =
        "Analytics - LevelFailed: currentLevel: 1 levelName: 2 totalLevelsPlayed: 1 levelDiff: hard levelLoop: 0 "
        "levelRandom: False score: 12 time: 37 progress: 40";
    EXPECT_EQ(Lines().back(), loss);
    // Five more seconds pass after the loss; the second report still says 37, not 42.
    RunSeconds(5.0f);
    MyAnalytics::LevelFailed(40, 12);
    EXPECT_EQ(Lines().back(), loss);
}

TEST_F(LevelTimerTest, AWinLogsItsTimeAndANewStartCountsFromZero) {
    MyAnalytics::LevelStart(1, "easy", false);
    RunSeconds(3.5f);
    MyAnalytics::LevelWin(8);
    EXPECT_EQ(Lines().back(),
              "Analytics - LevelWin: currentLevel: 1 levelName: 1 totalLevelsPlayed: 1 score: 8 time: 3 progress: 100 "
              "levelDiff: easy");
    // A restart resets the timer as well: the value below is 2, not 3.5 + 2 = 5.5.
    MyAnalytics::LevelStart(1, "easy", true);
    RunSeconds(2.0f);
    EXPECT_EQ(LevelLengthTimer::Value, 2.0f);
}

TEST_F(LevelTimerTest, ADisabledTimerNoLongerListens) {
    auto* timer = scene.FindObjectOfType<LevelLengthTimer>();
    // Disabling must remove the subscription, not just stop the counting, which is why the
    // subscriber count is checked below.
    timer->SetEnabled(false);
    MyAnalytics::LevelStart(1, "", false);
    RunSeconds(3.0f);
    EXPECT_EQ(LevelLengthTimer::Value, 0.0f);
    EXPECT_EQ(MyAnalytics::OnLevelStart.Count(), 1u);  // only the callback that does nothing is left
}

TEST_F(MyAnalyticsTest, TheOtherReportsLogOneLineEach) {
    MyAnalytics::LevelUp(4);
    MyAnalytics::Tutorial(2);
    MyAnalytics::Log("x", "y");
    MyAnalytics::AdsEvent("video_ads_watch", "rewarded", "shop", "ignored", true);
    MyAnalytics::SkinUnlockEvent("Desert", "coins");
    // These four calls add no line, so nine calls leave five lines. Log likewise leaves out its
    // second argument and AdsEvent its fourth.
    MyAnalytics::OnAdsShowInterstitial();
    MyAnalytics::OnAdsShowBanner();
    MyAnalytics::OnAdsShowRewarded(true);
    MyAnalytics::NewHighScore(99);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Analytics - LevelUp: 4", "Analytics - Tutorial: 2",
                                                 "Analytics - Log: x", "Ads Event: video_ads_watch rewarded shop True",
                                                 "SkinUnlockEvent: Desert coins"}));
}

TEST_F(MyAnalyticsTest, WinAndLossLeaveTheCountersAlone) {
    MakeFacade();
    MyAnalytics::LevelStart(1, "", false);
    // Taken after LevelStart, which saves the counters itself. Comparing the number of saves also
    // catches a save that writes unchanged values.
    const int saves = services.preferences->SaveCount();
    MyAnalytics::LevelWin(1);
    MyAnalytics::LevelFailed(1, 1);
    EXPECT_EQ(services.preferences->SaveCount(), saves);
    EXPECT_EQ(MyAnalytics::TotalLevelStartCounter(), 1);
    EXPECT_EQ(MyAnalytics::LevelIncrementalNumber(), 1);
}

}  // namespace
