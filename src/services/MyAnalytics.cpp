/*
 * Turns progress, ad and skin reports into log lines and keeps the numbers that go with the
 * current level. LevelStart does the real work: it counts, stores, derives the loop and the random
 * flag, logs, and then raises its event. LevelFailed and LevelWin change none of these fields and
 * report what the latest LevelStart left, so they rely on it having run first. Awake reads the
 * three stored counters back, while the unique level count and the randomizer flag live in memory
 * and must be set again after a reset.
 */
#include "services/MyAnalytics.h"

#include <cstdint>
#include <string>

#include "events/RenewEvent.h"
#include "platform/RunState.h"
#include "platform/Services.h"
#include "services/LevelLengthTimer.h"

namespace Gameplay {

Platform::Event<MyAnalytics> MyAnalytics::OnLevelStart;
Platform::Event<MyAnalytics> MyAnalytics::OnLevelFinish;
int MyAnalytics::_totalLevelStartCounter = 0;
// No int is greater than this start value, so _levelRandom stays false until a real count is set.
int MyAnalytics::_totalUniqueLevelsCount = UNSET_UNIQUE_LEVELS_COUNT;
int MyAnalytics::_levelIncrementalNumber = 0;
int MyAnalytics::_levelOriginalNumber = 0;
std::string MyAnalytics::_levelDifficulty;
bool MyAnalytics::_levelRandomizer = true;
// No earlier level: a first report of level 0 or above therefore counts as a new level.
int MyAnalytics::_levelPreviousNumber = -1;
int MyAnalytics::_levelLoop = 0;
bool MyAnalytics::_levelRandom = false;
// Defined after the static fields above, so it runs after they are made.
const bool MyAnalytics::RUN_STATICS = Platform::RunStatics::Register(
    &MyAnalytics::ResetStaticState, OnLevelStart, OnLevelFinish, _totalLevelStartCounter, _totalUniqueLevelsCount,
    _levelIncrementalNumber, _levelOriginalNumber, _levelDifficulty, _levelRandomizer, _levelPreviousNumber,
    _levelLoop, _levelRandom);

namespace {

// Counters wrap at 32 bits like the int arithmetic they stand for; done in unsigned so that no
// stored value, however large, is undefined behaviour.
int WrappingAdd(int a, int b) {
    // With 2147483647 and 1 the unsigned sum is 2147483648, which comes back as -2147483648.
    return static_cast<int>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Integer division truncating toward zero; a divisor of 0 gives 0, and the one quotient that
// does not fit (most negative / -1) wraps to itself.
int WrappingDivide(int dividend, int divisor) {
    if (divisor == 0) return 0;
    // Negating in unsigned gives the quotient for -1 without the signed overflow of -2147483648 /
    // -1.
    if (divisor == -1) return static_cast<int>(0u - static_cast<std::uint32_t>(dividend));
    return dividend / divisor;
}

const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string Number(int value) { return std::to_string(value); }

// The level timer holds whole seconds; they are written without a decimal point.
std::string Seconds(float value) { return std::to_string(static_cast<long long>(value)); }

void WriteLine(const std::string& line) { Platform::Log(line); }

}  // namespace

void MyAnalytics::Describe(Platform::TypeBuilder<MyAnalytics>&) {}

// Puts back the same values as the definitions above. The preference store is untouched, so the
// next LoadCounters can bring the three lasting counters back.
void MyAnalytics::ResetStaticState() {
    RenewStaticEvent(OnLevelStart);
    RenewStaticEvent(OnLevelFinish);
    _totalLevelStartCounter = 0;
    _totalUniqueLevelsCount = UNSET_UNIQUE_LEVELS_COUNT;
    _levelIncrementalNumber = 0;
    _levelOriginalNumber = 0;
    _levelDifficulty.clear();
    _levelRandomizer = true;
    _levelPreviousNumber = -1;
    _levelLoop = 0;
    _levelRandom = false;
}

void MyAnalytics::Awake() { LoadCounters(); }

void MyAnalytics::LoadCounters() {
    const Platform::PreferenceStore* store = Platform::Services::Get().preferences.get();
    // Without a store the counters keep their present values and go on in memory alone.
    if (!store) return;
    _levelIncrementalNumber = store->GetInt(LEVEL_INCREMENTAL_NUMBER_KEY, 0);
    _totalLevelStartCounter = store->GetInt(TOTAL_LEVEL_START_COUNTER_KEY, 0);
    _levelPreviousNumber = store->GetInt(LEVEL_PREVIOUS_NUMBER_KEY, -1);
}

void MyAnalytics::WriteCounter(std::string_view key, int value) {
    Platform::PreferenceStore* store = Platform::Services::Get().preferences.get();
    if (!store) return;
    store->SetInt(key, value);
}

void MyAnalytics::SaveCounters() {
    if (Platform::PreferenceStore* store = Platform::Services::Get().preferences.get()) store->Save();
}

// Takes effect at the next LevelStart; the loop and random flag already worked out are not redone.
// A value of -1 makes the divisor there 0, which WrappingDivide answers with loop 0.
void MyAnalytics::SetUniqueLevelsCount(int value) { _totalUniqueLevelsCount = value; }

void MyAnalytics::SetLevelsRandomizer(bool flag) { _levelRandomizer = flag; }

// The same level number twice in a row, not isRestart, keeps the sequence number still: levels 5,
// 5, 6 from fresh counters give sequence numbers 1, 1, 2 and start totals 1, 2, 3. With 10
// distinct levels the loop divisor is 11, so sequence number 10 gives loop 0 and 11 gives loop 1.
void MyAnalytics::LevelStart(int levelRealNumber, std::string_view levelDiff, bool isRestart) {
    _levelOriginalNumber = levelRealNumber;
    _levelDifficulty = std::string(levelDiff);

    _totalLevelStartCounter = WrappingAdd(_totalLevelStartCounter, 1);
    WriteCounter(TOTAL_LEVEL_START_COUNTER_KEY, _totalLevelStartCounter);

    // A restart of the same level keeps its sequence number.
    if (levelRealNumber != _levelPreviousNumber) {
        _levelPreviousNumber = levelRealNumber;
        WriteCounter(LEVEL_PREVIOUS_NUMBER_KEY, _levelPreviousNumber);
        _levelIncrementalNumber = WrappingAdd(_levelIncrementalNumber, 1);
        WriteCounter(LEVEL_INCREMENTAL_NUMBER_KEY, _levelIncrementalNumber);
    }
    SaveCounters();

    // While the count is unset the divisor wraps to the most negative value: loop 0.
    _levelLoop = WrappingDivide(_levelIncrementalNumber, WrappingAdd(_totalUniqueLevelsCount, 1));
    // Compares the total of starts, restarts included, with the count: with 10 distinct levels the
    // 11th start is the first that can be random.
    _levelRandom = _levelRandomizer && _totalLevelStartCounter > _totalUniqueLevelsCount;
    if (isRestart) _levelRandom = false;

    WriteLine("Analytics - LevelStart: currentLevel: " + Number(_levelIncrementalNumber) +
              " levelName: " + Number(_levelOriginalNumber) +
              " totalLevelsPlayed: " + Number(_totalLevelStartCounter) +
              " levelLoop: " + Number(_levelLoop) +
              " levelDiff: " + _levelDifficulty +
              " levelRandom: " + BoolText(_levelRandom));
    // Raised last, so listeners reading the accessors get the numbers of the new level.
    OnLevelStart.Raise();
}

void MyAnalytics::LevelFailed(int progress, int score) {
    WriteLine("Analytics - LevelFailed: currentLevel: " + Number(_levelIncrementalNumber) +
              " levelName: " + Number(_levelOriginalNumber) +
              " totalLevelsPlayed: " + Number(_totalLevelStartCounter) +
              " levelDiff: " + _levelDifficulty +
              " levelLoop: " + Number(_levelLoop) +
              " levelRandom: " + BoolText(_levelRandom) +
              " score: " + Number(score) +
              " time: " + Seconds(LevelLengthTimer::Value) +
              " progress: " + Number(progress));
    // Raised after the line is written, so the logged time is read before LevelLengthTimer or
    // another listener reacts to the finish.
    OnLevelFinish.Raise();
}

// Leaves out the loop and the random flag, and gives progress as a fixed 100.
void MyAnalytics::LevelWin(int score) {
    WriteLine("Analytics - LevelWin: currentLevel: " + Number(_levelIncrementalNumber) +
              " levelName: " + Number(_levelOriginalNumber) +
              " totalLevelsPlayed: " + Number(_totalLevelStartCounter) +
              " score: " + Number(score) +
              " time: " + Seconds(LevelLengthTimer::Value) +
              " progress: 100 levelDiff: " + _levelDifficulty);
    OnLevelFinish.Raise();
}

void MyAnalytics::LevelUp(int newLevel) { WriteLine("Analytics - LevelUp: " + Number(newLevel)); }

void MyAnalytics::Tutorial(int currentStep) { WriteLine("Analytics - Tutorial: " + Number(currentStep)); }

void MyAnalytics::Log(std::string_view name, std::string_view) {
    WriteLine("Analytics - Log: " + std::string(name));
}

void MyAnalytics::AdsEvent(std::string_view name, std::string_view adType, std::string_view placement,
                           std::string_view, bool connection) {
    WriteLine("Ads Event: " + std::string(name) + " " + std::string(adType) + " " + std::string(placement) + " " +
              BoolText(connection));
}

void MyAnalytics::SkinUnlockEvent(std::string_view skinName, std::string_view unlockType) {
    WriteLine("SkinUnlockEvent: " + std::string(skinName) + " " + std::string(unlockType));
}

}  // namespace Gameplay
