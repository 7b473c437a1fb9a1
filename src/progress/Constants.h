#pragma once
// Preference keys and physics layer numbers shared across the game.
#include <string_view>

namespace Gameplay {

struct Constants {
    /// Keys of the preference store.
    struct PreferenceKeyNames {
        /// The level number shown to the player (completed levels plus one).
        static constexpr std::string_view PLAYER_LEVEL = "Level";
        /// The level manager's 0-based position in its level list.
        static constexpr std::string_view CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        /// Reserved: nothing reads or writes it yet.
        static constexpr std::string_view ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
    };
    /// Physics layers the game names (data writes them by these names, see RegisterGameTypes) and
    /// its triggers filter on.
    struct LayersIds {
        /// Layer of the floor the soldier walks on: it meets only his layer, since no trigger of
        /// the game reacts to the ground.
        static constexpr int GROUND_ID = 8;
        /// Layer of the player character; turret sites react only to it.
        static constexpr int CHARACTER_ID = 9;
        /// Layer of walls, crates, barriers and turret bodies: solids no trigger of the game reacts
        /// to, so they meet only the character's layer, whose controller they stop.
        static constexpr int SCENERY_ID = 10;
        /// Layer of enemies; barrels count only these.
        static constexpr int ENEMY_ID = 11;
        /// Layer of turret sites, whose triggers meet only the character's layer.
        static constexpr int SITE_ID = 12;
    };
};

}  // namespace Gameplay
