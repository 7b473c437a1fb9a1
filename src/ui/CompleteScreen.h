#pragma once
// The end screen shown after a win, with the button that goes on to the next level. Under the
// kills it counts up, once its content has popped into view, the coins earned in the level and
// the time the level took.
#include <string>

#include "ui/EndScreen.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class CompleteScreen : public EndScreen {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<CompleteScreen>& t) {
        DescribeEndScreen(t);
        t.Field("completeZeButton", &CompleteScreen::completeZeButton);
        t.Field("coinsEarnedText", &CompleteScreen::coinsEarnedText);
        t.Field("levelTimeText", &CompleteScreen::levelTimeText);
    }

    /// Seconds of the count-up.
    static constexpr float COUNT_SECONDS = 0.8f;

    /// What the level came to: `coins` earned in `seconds` of play. The lines start at zero and
    /// count up to these once the screen is up.
    void SetLevelSummary(int coins, float seconds);
    /// "COINS EARNED: 36".
    static std::string CoinsLine(int coins);
    /// "TIME: 1:32", whole seconds.
    static std::string TimeLine(float seconds);

    /// The continue button.
    ZeButton* CompleteZeButton() const { return completeZeButton.Get(); }
    void SetCompleteZeButton(ZeButton* value) { completeZeButton = Platform::Ref<ZeButton>(value); }
    Platform::Text* CoinsEarnedText() const { return coinsEarnedText.Get(); }
    Platform::Text* LevelTimeText() const { return levelTimeText.Get(); }
    /// Labels, for screens built in code.
    void SetSummaryTexts(Platform::Text* coins, Platform::Text* time);

protected:
    void AppendReveal(Platform::Sequence& afterPop) override;

private:
    void ShowCounts(float coins, float seconds) const;

    Platform::Ref<ZeButton> completeZeButton;
    Platform::Ref<Platform::Text> coinsEarnedText;
    Platform::Ref<Platform::Text> levelTimeText;
    int coinsEarned = 0;
    float levelSeconds = 0.0f;
    float shown = 0.0f;  // 0..1 of the count-up
};

}  // namespace Gameplay
