#pragma once
// The balance report of `autoplay --report`: every requested level played with many seeds at
// each skill, summed up as a table (win rate, time to finish, kills, coins, damage) and a chart of
// win rate and time per level.
#include <filesystem>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayScore.h"

namespace App {

struct BalanceCell {
    int level = 0;
    int skill = 0;
    std::vector<LevelResult> runs;
};

/// The table as Markdown: one row per level and skill.
std::string BalanceTable(const std::vector<BalanceCell>& cells);
/// Draws the chart (win rate as bars, mean time to finish as dots, per level and skill) into
/// `rgba` of `width` x `height` pixels.
void DrawBalanceChart(const std::vector<BalanceCell>& cells, int width, int height, std::vector<std::uint8_t>& rgba);
/// Writes `balance.md` and `balance.png` under `folder`; false with `error` set on failure.
bool WriteBalanceReport(const std::vector<BalanceCell>& cells, const std::filesystem::path& folder, std::string& error);

}  // namespace App
