#pragma once
// What makes a level impossible to finish although every file of it is well-formed, found on the
// built level once it has started: no navigation mesh, the soldier or a spawner standing off it,
// a zone's barrier list naming the level itself or the soldier (blowing it away would take the
// level, or the player, with it). check-data walks every level of the list with it.
#include <string>
#include <vector>

namespace Gameplay {

class Level;

/// Metres a soldier or a spawner may stand from the nearest point of the navigation mesh.
inline constexpr float MAX_OFF_MESH = 1.5f;

/// One line per fault of `level`, naming the objects; empty when it can be played to its end.
std::vector<std::string> LevelPlayFaults(const Level& level);

}  // namespace Gameplay
