#pragma once
// The automatic player's score sheet: what each requested level came to (won or not, tries, time,
// kills, coins earned and spent, damage taken). The runner says when an attempt begins and ends;
// the sheet hears the soldier's damage itself and counts coins from the stored total it is shown.
#include <string>
#include <vector>

#include "platform/Ref.h"

namespace Gameplay {
class Character;
}

namespace App {

/// What one requested level came to.
struct LevelResult {
    int index = -1;
    bool completed = false;
    int attempts = 0;
    /// Seconds of game time of the last attempt.
    double seconds = 0.0;
    int kills = 0;
    int coinsEarned = 0;
    int coinsSpent = 0;
    int damageTaken = 0;
};

/// One line for a level's result.
std::string ResultLine(const LevelResult& r);

class AutoPlayScore {
public:
    AutoPlayScore() = default;
    ~AutoPlayScore() { StopHearing(); }
    AutoPlayScore(const AutoPlayScore&) = delete;
    AutoPlayScore& operator=(const AutoPlayScore&) = delete;

    /// The game was started afresh at list entry `index`: a new entry of the sheet.
    void GameStarted(int index);
    /// List entry `index` was loaded at game time `now`, a new attempt: its counts start from
    /// zero (a level starts at 0 coins) and `soldier`'s damage is heard. A loaded index other than
    /// the one being kept is a new entry.
    void AttemptBegan(int index, double now, Gameplay::Character* soldier);
    /// The stored coins are `coins` now: a rise is earned, a fall spent.
    void TrackCoins(int coins);
    void SetKills(int kills) { running.kills = kills; }
    /// The attempt's clock starts again at `now` (the attempt is restarted from within).
    void RestartClock(double now) { attemptStart = now; }
    /// The entry is done at game time `now`: onto the sheet. Whatever loads next is a new entry.
    void Finish(bool completed, double now);
    /// No more damage is heard (the scene is going).
    void StopHearing();

    const LevelResult& Running() const { return running; }
    double AttemptStart() const { return attemptStart; }
    const std::vector<LevelResult>& Results() const { return results; }

private:
    void Character_OnDamaged(int health);

    std::vector<LevelResult> results;
    LevelResult running;
    Platform::Ref<Gameplay::Character> soldier;
    double attemptStart = 0.0;
    int lastHealth = 0;
    int lastCoins = 0;
};

}  // namespace App
