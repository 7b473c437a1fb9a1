#pragma once
// The coin purse of the level being played and the level number shown to the player.

namespace Gameplay {

class Statistics {
public:
    /// Coins of the level being played; not persisted. Reset to 0 whenever a level reports loaded.
    static int Coins;

    /// Level number shown to the player, 1-based (1 when never stored, or stored below 1).
    static int Level();
    /// Stores the shown level number and saves the preference store at once.
    static void SetLevel(int value);
    /// One level more, saved at once; it only grows, so it stays at the top of the int range
    /// rather than wrapping round to a negative number.
    static void AdvanceLevel();
};

}  // namespace Gameplay
