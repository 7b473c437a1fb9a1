#pragma once
// The balance report of `autoplay --report`: every requested level played with many seeds at
// each skill, summed up per level and skill (win rate, time to finish, kills, coins, damage) as a
// Markdown table for people, and as CSV and JSON for charts and scripts. `make report` draws the
// chart from the CSV with gnuplot (tools/balance-chart.gp).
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

/// A mean and a standard deviation.
struct Spread {
    double mean = 0.0;
    double deviation = 0.0;
};

/// One cell summed up.
struct BalanceRow {
    int level = 0;
    int skill = 0;
    int runs = 0;
    int wins = 0;
    /// Wins per run, 0 to 1; 0 without runs.
    double winRate = 0.0;
    /// Of the won runs only, seconds of game time: a loss says nothing about how long a win takes.
    /// Without a win there is no time to finish.
    bool finished = false;
    Spread timeToFinish;
    Spread kills, coinsEarned, coinsSpent, damageTaken;
};

BalanceRow Summarise(const BalanceCell& cell);

/// The table as Markdown: one row per level and skill.
std::string BalanceTable(const std::vector<BalanceCell>& cells);
/// One header line, then one line per level and skill; a time to finish without a win is empty.
std::string BalanceCsv(const std::vector<BalanceCell>& cells);
/// {"cells": [{level, skill, runs, wins, winRate, timeToFinish: {mean, deviation} or null, ...,
/// results: [one per run]}]}.
std::string BalanceJson(const std::vector<BalanceCell>& cells);
/// Writes `balance.md`, `balance.csv` and `balance.json` under `folder`; false with `error` set
/// on failure.
bool WriteBalanceReport(const std::vector<BalanceCell>& cells, const std::filesystem::path& folder, std::string& error);

}  // namespace App
