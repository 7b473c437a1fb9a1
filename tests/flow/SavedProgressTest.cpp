/*
 * Checks the player's stored level and vibration setting against the fixture's preference store,
 * and also the random index picker and the reset of static state. Statistics and Settings read and
 * write the same store that the tests reach through services.preferences, so a test can plant a
 * raw number on one side and read the result on the other. SaveCount and SavedValue tell a value
 * that was merely set from one that was saved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>

#include "FlowFixture.h"
#include "progress/Constants.h"
#include "progress/RandomNoRepeate.h"
#include "progress/Settings.h"
#include "progress/Statistics.h"

using namespace FlowTest;

namespace {

class SavedProgressTest : public ::testing::Test, public FlowTestBase {};

TEST_F(SavedProgressTest, FreshInstallationReadsTheDefaults) {
    EXPECT_EQ(Statistics::Level(), 1);
    EXPECT_EQ(services.preferences->GetInt(Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, 0), 0);
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(Statistics::Coins, 0);
}

TEST_F(SavedProgressTest, KeysAndLayersAreTheAgreedOnes) {
    // A stored number is found by its key text, so changing a key would leave progress saved under
    // the old text unread.
    EXPECT_EQ(Constants::PreferenceKeyNames::PLAYER_LEVEL, "Level");
    EXPECT_EQ(Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER, "CurrentLevelNumber");
    EXPECT_EQ(Constants::PreferenceKeyNames::ALL_LEVELS_COMPLETED, "AllLevelsCompleted");
    EXPECT_EQ(Constants::LayersIds::CHARACTER_ID, 9);
    EXPECT_EQ(Constants::LayersIds::ENEMY_ID, 11);
}

TEST_F(SavedProgressTest, VibrationIsOnOnlyForAStoredOne) {
    // Exactly 1 means on; 2 and -1 read as off, so this is not a test for non-zero.
    const std::vector<std::pair<int, bool>> cases = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (auto [stored, expected] : cases) {
        services.preferences->SetInt("Vibration", stored);
        EXPECT_EQ(Settings::VibrationEnabled(), expected) << "stored " << stored;
    }
}

TEST_F(SavedProgressTest, VibrationWritesWithoutSavingAndLevelSavesAtOnce) {
    Settings::SetVibrationEnabled(false);
    EXPECT_EQ(services.preferences->GetInt("Vibration"), 0);
    Settings::SetVibrationEnabled(true);
    EXPECT_EQ(services.preferences->GetInt("Vibration"), 1);
    // Still 0 after two writes, so the single save counted below comes from SetLevel alone.
    EXPECT_EQ(services.preferences->SaveCount(), 0);

    Statistics::SetLevel(4);
    EXPECT_EQ(services.preferences->SaveCount(), 1);
    EXPECT_EQ(SavedValue("Level"), 4);
    EXPECT_EQ(Statistics::Level(), 4);
}

// The shown level only grows: at the top of the int range it stays there; a stored number below
// 1 (an edited store) reads as the first level.
TEST_F(SavedProgressTest, TheLevelNumberSaturatesInsteadOfWrapping) {
    // A stored 0 reads as level 1, so one advance gives 2, not 1; INT_MIN goes the same way.
    const std::vector<std::pair<int, int>> cases = {
        {1, 2}, {INT_MAX - 1, INT_MAX}, {INT_MAX, INT_MAX}, {0, 2}, {INT_MIN, 2}};
    for (const auto& [stored, next] : cases) {
        SCOPED_TRACE(stored);
        services.preferences->SetInt("Level", stored);
        EXPECT_GE(Statistics::Level(), 1);
        Statistics::AdvanceLevel();
        EXPECT_EQ(Statistics::Level(), next);
    }
}

TEST_F(SavedProgressTest, PickerHandsOutEachIndexOncePerCycle) {
    for (std::uint32_t seed : {1u, 7u, 99u}) {
        services.random->Seed(seed);
        RandomNoRepeate picker;
        picker.SetCount(3);
        // A multiset ignores the order of the draws but keeps repeats: 0, 1, 1 would fail.
        std::multiset<int> cycle;
        for (int i = 0; i < 3; ++i) cycle.insert(picker.GetAvailable());
        EXPECT_EQ(cycle, (std::multiset<int>{0, 1, 2})) << "seed " << seed;
        const int fourth = picker.GetAvailable();  // a new cycle begins
        EXPECT_GE(fourth, 0);
        EXPECT_LT(fourth, 3);
        std::multiset<int> next{fourth};
        next.insert(picker.GetAvailable());
        next.insert(picker.GetAvailable());
        EXPECT_EQ(next, (std::multiset<int>{0, 1, 2}));
    }
}

TEST_F(SavedProgressTest, SetCountDiscardsTheRestOfTheCycle) {
    RandomNoRepeate picker;
    picker.SetCount(5);
    picker.GetAvailable();
    // One of five indices is taken and four remain; the next two draws must still be 0 and 1, with
    // nothing left over from 2 to 4.
    picker.SetCount(2);
    std::multiset<int> cycle{picker.GetAvailable(), picker.GetAvailable()};
    EXPECT_EQ(cycle, (std::multiset<int>{0, 1}));
}

TEST_F(SavedProgressTest, PickerWithoutIndicesHandsOutNothing) {
    RandomNoRepeate picker;
    EXPECT_EQ(picker.GetAvailable(), -1);
    picker.SetCount(0);
    EXPECT_EQ(picker.GetAvailable(), -1);
}

TEST_F(SavedProgressTest, StaticStateHasOneResetPoint) {
    Statistics::Coins = 12;
    Scene other;
    other.CreateObject("Colors")->AddComponent<ColorManager>();
    PlaceholderJournal::Record("x");
    // Proves there is an instance to clear. The scene is still alive at the reset, so the null
    // below comes from ResetAll and not from the component's destruction.
    ASSERT_NE(ColorManager::Instance(), nullptr);
    Platform::RunStatics::ResetAll();
    EXPECT_EQ(Statistics::Coins, 0);
    EXPECT_EQ(ColorManager::Instance(), nullptr);
    EXPECT_TRUE(PlaceholderJournal::Lines().empty());
}

}  // namespace
