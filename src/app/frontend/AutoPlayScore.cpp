/*
 * Keeps one result in `running` while a level is played and copies it to the sheet when the entry
 * is done. A new attempt clears the counts but not the number of tries. Coins and damage are
 * summed from the change since the last value shown, so the last total must be shown before
 * Finish.
 */
#include "app/frontend/AutoPlayScore.h"

#include <cstdio>

#include "combat/Character.h"

namespace App {

std::string ResultLine(const LevelResult& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "level %d: %s after %d attempt%s, %.1f s, %d kills, %d coins earned, %d spent, %d damage taken",
                  r.index, r.completed ? "completed" : "not completed", r.attempts, r.attempts == 1 ? "" : "s",
                  r.seconds, r.kills, r.coinsEarned, r.coinsSpent, r.damageTaken);
    return line;
}

void AutoPlayScore::GameStarted(int index) {
    running = LevelResult{};
    running.index = index;
}

void AutoPlayScore::AttemptBegan(int index, double now, Gameplay::Character* character) {
    // Finish leaves the index at -1, so the same index loaded after it still opens a new entry.
    if (index != running.index) {
        running = LevelResult{};
        running.index = index;
    }
    ++running.attempts;
    running.kills = running.coinsEarned = running.coinsSpent = running.damageTaken = 0;
    attemptStart = now;
    lastCoins = 0;  // every level starts at 0 coins, whoever resets them first
    StopHearing();
    soldier = Platform::Ref<Gameplay::Character>(character);
    if (Gameplay::Character* s = soldier.Get()) {
        lastHealth = s->Health();
        s->OnDamaged.Subscribe(this, &AutoPlayScore::Character_OnDamaged);
    }
}

void AutoPlayScore::StopHearing() {
    if (Gameplay::Character* s = soldier.Get()) s->OnDamaged.Unsubscribe(this, &AutoPlayScore::Character_OnDamaged);
    soldier.Reset();
}

void AutoPlayScore::Character_OnDamaged(int health) {
    // Healing only moves the mark: 100, 70, 90, 60 counts 30 + 30 = 60 damage.
    if (health < lastHealth) running.damageTaken += lastHealth - health;
    lastHealth = health;
}

void AutoPlayScore::TrackCoins(int coins) {
    if (coins > lastCoins) running.coinsEarned += coins - lastCoins;
    if (coins < lastCoins) running.coinsSpent += lastCoins - coins;
    lastCoins = coins;
}

void AutoPlayScore::Finish(bool completed, double now) {
    running.completed = completed;
    running.seconds = now - attemptStart;
    // The sheet gets a copy, so later changes to `running` do not reach it.
    results.push_back(running);
    running.index = -1;
}

}  // namespace App
