#include "app/frontend/WindowFocus.h"

#include <gtest/gtest.h>

#include "platform/Services.h"

using namespace App;

// A phone may kill a game in the background without warning: the progress has to be on disk by
// the time the window loses the player's attention, and saving again on the minimise that
// follows would only wear the flash.
TEST(WindowFocus, EveryLossOfFocusSavesTheProgressOnce) {
    const Platform::Services::TestSet test = Platform::Services::InstallForTests();
    WindowFocus focus;
    EXPECT_TRUE(focus.Focused());
    test.preferences->SetInt("Level", 3);

    EXPECT_TRUE(focus.Lose());
    EXPECT_FALSE(focus.Focused());
    EXPECT_EQ(test.preferences->SaveCount(), 1);
    EXPECT_EQ(test.preferences->Saved().at("Level"), 3);

    EXPECT_FALSE(focus.Lose());  // minimised right after the focus went
    EXPECT_EQ(test.preferences->SaveCount(), 1);

    focus.Gain();
    EXPECT_TRUE(focus.Focused());
    test.preferences->SetInt("Level", 4);
    EXPECT_TRUE(focus.Lose());
    EXPECT_EQ(test.preferences->SaveCount(), 2);
    EXPECT_EQ(test.preferences->Saved().at("Level"), 4);
}

TEST(WindowFocus, LosingFocusWithoutAStoreIsHarmless) {
    Platform::Services::InstallForTests();
    Platform::Services none = Platform::Services::Get();
    none.preferences = nullptr;
    Platform::Services::Install(none);
    WindowFocus focus;
    EXPECT_TRUE(focus.Lose());
    Platform::Services::InstallForTests();
}
