#pragma once
// The game's one reporting point for level progress and ad activity. Every report becomes one
// line of the debug log; the level start, win and loss reports also raise OnLevelStart and
// OnLevelFinish, which LevelLengthTimer listens to. The three counters last across runs in the
// preference store. All state is static and shared by every MyAnalytics component.
#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class MyAnalytics : public Platform::Component {
public:
    /// Preference keys of the three lasting counters.
    static constexpr std::string_view LEVEL_INCREMENTAL_NUMBER_KEY = "Analytics_LevelIncrementalNumber";
    static constexpr std::string_view TOTAL_LEVEL_START_COUNTER_KEY = "Analytics_TotalLevelStartCounter";
    static constexpr std::string_view LEVEL_PREVIOUS_NUMBER_KEY = "Analytics_LevelPreviousNumber";
    /// The largest 32-bit value, standing for a count of distinct levels nobody has set.
    static constexpr int UNSET_UNIQUE_LEVELS_COUNT = 2147483647;

    /// No authored fields.
    static void Describe(Platform::TypeBuilder<MyAnalytics>& t);

    /// Raised at the end of every level-start report.
    static Platform::Event<MyAnalytics> OnLevelStart;
    /// Raised at the end of every win or loss report.
    static Platform::Event<MyAnalytics> OnLevelFinish;

    /// Number of distinct levels in the game.
    static void SetUniqueLevelsCount(int value);
    /// Whether levels count as randomly picked once every distinct level has been started.
    static void SetLevelsRandomizer(bool flag);
    /// Start report of level `levelRealNumber` with its difficulty text (empty: none).
    static void LevelStart(int levelRealNumber, std::string_view levelDiff, bool isRestart);
    /// Loss report: `progress` and `score` are the caller's own numbers.
    static void LevelFailed(int progress, int score);
    /// Win report with the caller's `score`.
    static void LevelWin(int score);
    /// The player reached level `newLevel`.
    static void LevelUp(int newLevel);
    /// The tutorial reached step `currentStep`.
    static void Tutorial(int currentStep);
    /// A free-form report; only `name` is logged.
    static void Log(std::string_view name, std::string_view param1);
    /// An ad moment; `result` is not logged, `connection` tells whether the device is online.
    static void AdsEvent(std::string_view name, std::string_view adType, std::string_view placement,
                         std::string_view result, bool connection);
    /// A skin was unlocked in the named way.
    static void SkinUnlockEvent(std::string_view skinName, std::string_view unlockType);
    /// Ad and score moments no outside service here receives: no effect.
    static void OnAdsShowInterstitial() {}
    static void OnAdsShowBanner() {}
    static void OnAdsShowRewarded(bool) {}
    static void NewHighScore(int) {}

    /// Level starts ever reported, restarts included.
    static int TotalLevelStartCounter() { return _totalLevelStartCounter; }
    /// Running sequence number of levels started, not growing on restarts.
    static int LevelIncrementalNumber() { return _levelIncrementalNumber; }
    /// Level number of the previous start report (-1: none yet).
    static int LevelPreviousNumber() { return _levelPreviousNumber; }
    /// How many times the distinct levels have been gone through.
    static int LevelLoop() { return _levelLoop; }
    /// Whether the current level counts as a randomly picked one.
    static bool LevelRandom() { return _levelRandom; }

protected:
    void Awake() override;

private:
    static void LoadCounters();
    static void WriteCounter(std::string_view key, int value);
    static void SaveCounters();

    static int _totalLevelStartCounter;
    static int _totalUniqueLevelsCount;
    static int _levelIncrementalNumber;
    static int _levelOriginalNumber;
    static std::string _levelDifficulty;
    static bool _levelRandomizer;
    static int _levelPreviousNumber;
    static int _levelLoop;
    static bool _levelRandom;
    // The state of a fresh program start, static events included; registered with the run's
    // statics (platform/RunState.h) by RUN_STATICS.
    static void ResetStaticState();
    static const bool RUN_STATICS;
};

}  // namespace Gameplay
