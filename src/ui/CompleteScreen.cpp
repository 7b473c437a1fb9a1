/*
 * Adds a counted-up summary of coins and time to the end screen. SetLevelSummary stores the
 * figures and zeroes the lines; the base show routine then calls AppendReveal, whose tween drives
 * ShowCounts. Without a content container that routine returns early and the lines stay at zero.
 */
#include "ui/CompleteScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/Scene.h"

namespace Gameplay {

void CompleteScreen::SetSummaryTexts(Platform::Text* coins, Platform::Text* time) {
    coinsEarnedText = Platform::Ref<Platform::Text>(coins);
    levelTimeText = Platform::Ref<Platform::Text>(time);
}

std::string CompleteScreen::CoinsLine(int coins) { return "COINS EARNED: " + std::to_string(coins); }

std::string CompleteScreen::TimeLine(float seconds) {
    // Rounding comes before the split into minutes and seconds, so 59.6 becomes 60 and reads 1:00,
    // not 0:60.
    const long whole = std::lround(std::max(0.0f, seconds));
    char line[32];
    std::snprintf(line, sizeof line, "TIME: %ld:%02ld", whole / 60, whole % 60);
    return line;
}

void CompleteScreen::SetLevelSummary(int coins, float seconds) {
    coinsEarned = std::max(0, coins);
    levelSeconds = std::max(0.0f, seconds);
    shown = 0.0f;
    ShowCounts(0.0f, 0.0f);
}

void CompleteScreen::ShowCounts(float coins, float seconds) const {
    if (Platform::Text* label = coinsEarnedText.Get()) label->SetString(CoinsLine(static_cast<int>(std::lround(coins))));
    if (Platform::Text* label = levelTimeText.Get()) label->SetString(TimeLine(seconds));
}

// Both lines count together, from zero to the level's figures.
void CompleteScreen::AppendReveal(Platform::Sequence& afterPop) {
    shown = 0.0f;
    // The figures are read at each step, not captured: with 36 coins, t = 0.5 shows 18.
    afterPop.Append(Platform::Tweens::Float(
        GetScene(), *this, [this] { return shown; },
        [this](float t) {
            shown = t;
            ShowCounts(static_cast<float>(coinsEarned) * t, levelSeconds * t);
        },
        1.0f, COUNT_SECONDS));
}

}  // namespace Gameplay
