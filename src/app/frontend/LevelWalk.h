#pragma once
// The part of check-data that needs the game: each level of the list is started headless, as the
// game starts it, and its first frame run, so that what only a built level shows is found before
// a player does (no navigation mesh, a soldier or a spawner off it, a barrier list naming the
// level itself or the soldier). Nothing is saved: the run's progress stays in memory.
#include <filesystem>
#include <ostream>

namespace App {

/// Walks every level of the list of `dataFolder`'s scene.json (already checked, without faults);
/// prints "file: /: message" per fault to `out`; returns the number of faults.
int WalkLevels(const std::filesystem::path& dataFolder, std::ostream& out);

}  // namespace App
