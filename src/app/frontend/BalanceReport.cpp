/*
 * Boils the runs of each level and skill down to means and deviations, and renders them as
 * Markdown, CSV and JSON. Summarise is the one place where the numbers are worked out: each of the
 * three renderers calls it per cell, so the formats differ in rounding and layout but not in
 * substance. WriteBalanceReport makes the folder, then renders and writes the files one after
 * another. Nothing is kept between calls, and rows come out in the order of the cells given.
 */
#include "app/frontend/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Services.h"

namespace App {

namespace {

// Mean and standard deviation of `values`; zeros when empty.
Spread Of(const std::vector<double>& values) {
    // This is the population deviation: the squared distances are divided by the number of values,
    // not by one less. For 2 and 4 the mean is 3 and the deviation sqrt((1 + 1) / 2) = 1; a single
    // value gives 0.
    Spread s;
    if (values.empty()) return s;
    for (double v : values) s.mean += v;
    s.mean /= static_cast<double>(values.size());
    for (double v : values) s.deviation += (v - s.mean) * (v - s.mean);
    s.deviation = std::sqrt(s.deviation / static_cast<double>(values.size()));
    return s;
}

// Spreads what `f` picks from a run over all the cell's runs, lost ones too. The cast lets one
// template take fields of differing number types.
template <class F>
Spread Field(const BalanceCell& c, F f) {
    std::vector<double> v;
    for (const LevelResult& r : c.runs) v.push_back(static_cast<double>(f(r)));
    return Of(v);
}

nlohmann::json ToJson(const Spread& s) { return {{"mean", s.mean}, {"deviation", s.deviation}}; }

bool WriteFile(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::ofstream out(file, std::ios::trunc | std::ios::binary);
    out << text;
    // Small texts may sit in the stream's buffer until now, so a failed write could go unnoticed
    // without the flush. The check below also catches a file that did not open, as the stream then
    // stays failed.
    out.flush();
    if (!out) return error = "cannot write " + file.string(), false;
    return true;
}

}  // namespace

BalanceRow Summarise(const BalanceCell& c) {
    BalanceRow row;
    row.level = c.level;
    row.skill = c.skill;
    row.runs = static_cast<int>(c.runs.size());
    // Holds won runs only, so its size is also the number of wins.
    std::vector<double> times;
    for (const LevelResult& r : c.runs)
        if (r.completed) times.push_back(r.seconds);
    row.wins = static_cast<int>(times.size());
    // The cast keeps this from being a whole-number division: 3 wins in 4 runs give 0.75, not 0.
    row.winRate = row.runs > 0 ? static_cast<double>(row.wins) / row.runs : 0.0;
    row.finished = !times.empty();
    // Without a win this is 0 ± 0, which reads like a real time; renderers must look at `finished`
    // first.
    row.timeToFinish = Of(times);
    row.kills = Field(c, [](const LevelResult& r) { return r.kills; });
    row.coinsEarned = Field(c, [](const LevelResult& r) { return r.coinsEarned; });
    row.coinsSpent = Field(c, [](const LevelResult& r) { return r.coinsSpent; });
    row.damageTaken = Field(c, [](const LevelResult& r) { return r.damageTaken; });
    return row;
}

std::string BalanceTable(const std::vector<BalanceCell>& cells) {
    std::string out =
        "| level | skill | runs | win rate | time to finish (s) | kills | coins earned | coins spent | damage taken |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    for (const BalanceCell& c : cells) {
        const BalanceRow r = Summarise(c);
        out += Platform::Printf("| %d | %d | %d | %.0f%% ", r.level, r.skill, r.runs, r.winRate * 100.0);
        // Each piece opens its own columns with a bar and only the last one closes the row, so
        // both choices here must fill exactly one column.
        out += r.finished ? Platform::Printf("| %.0f ± %.0f ", r.timeToFinish.mean, r.timeToFinish.deviation) : "| – ";
        out += Platform::Printf("| %.1f ± %.1f | %.0f ± %.0f | %.0f ± %.0f | %.0f ± %.0f |\n", r.kills.mean, r.kills.deviation,
                      r.coinsEarned.mean, r.coinsEarned.deviation, r.coinsSpent.mean, r.coinsSpent.deviation,
                      r.damageTaken.mean, r.damageTaken.deviation);
    }
    return out;
}

std::string BalanceCsv(const std::vector<BalanceCell>& cells) {
    std::string out = "level,skill,runs,wins,win_rate,time_mean,time_sd,kills_mean,kills_sd,coins_earned_mean,"
                      "coins_earned_sd,coins_spent_mean,coins_spent_sd,damage_taken_mean,damage_taken_sd\n";
    for (const BalanceCell& c : cells) {
        const BalanceRow r = Summarise(c);
        out += Platform::Printf("%d,%d,%d,%d,%.4f,", r.level, r.skill, r.runs, r.wins, r.winRate);
        // Both choices end two columns; with fewer commas the kills and everything after them
        // would slide under the wrong headings.
        out += r.finished ? Platform::Printf("%.2f,%.2f,", r.timeToFinish.mean, r.timeToFinish.deviation) : ",,";
        out += Platform::Printf("%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f\n", r.kills.mean, r.kills.deviation, r.coinsEarned.mean,
                      r.coinsEarned.deviation, r.coinsSpent.mean, r.coinsSpent.deviation, r.damageTaken.mean,
                      r.damageTaken.deviation);
    }
    return out;
}

std::string BalanceJson(const std::vector<BalanceCell>& cells) {
    nlohmann::json list = nlohmann::json::array();
    for (const BalanceCell& c : cells) {
        const BalanceRow r = Summarise(c);
        // The single runs go in unrounded, lost ones included, so `seconds` here also covers runs
        // that timeToFinish leaves out.
        nlohmann::json results = nlohmann::json::array();
        for (const LevelResult& run : c.runs)
            results.push_back({{"completed", run.completed},
                               {"seconds", run.seconds},
                               {"kills", run.kills},
                               {"coinsEarned", run.coinsEarned},
                               {"coinsSpent", run.coinsSpent},
                               {"damageTaken", run.damageTaken}});
        list.push_back({{"level", r.level},
                        {"skill", r.skill},
                        {"runs", r.runs},
                        {"wins", r.wins},
                        {"winRate", r.winRate},
                        {"timeToFinish", r.finished ? ToJson(r.timeToFinish) : nullptr},
                        {"kills", ToJson(r.kills)},
                        {"coinsEarned", ToJson(r.coinsEarned)},
                        {"coinsSpent", ToJson(r.coinsSpent)},
                        {"damageTaken", ToJson(r.damageTaken)},
                        {"results", std::move(results)}});
    }
    // The inner pair starts with a string, so the library builds an object with the key "cells"
    // rather than an array.
    return nlohmann::json{{"cells", std::move(list)}}.dump(2) + "\n";
}

bool WriteBalanceReport(const std::vector<BalanceCell>& cells, const std::filesystem::path& folder, std::string& error) {
    std::error_code fault;
    // A folder that is already there is no fault; the error code overload reports failure through
    // `fault` instead of throwing.
    std::filesystem::create_directories(folder, fault);
    if (fault) return error = "cannot make " + folder.string() + ": " + fault.message(), false;
    const std::string table =
        "# Balance\n\nEach level played with 20 seeds at each skill (1 to 3), one attempt per run. Time to "
        "finish counts won runs; values are mean ± standard deviation. The same numbers are in balance.csv and "
        "balance.json; `make report` draws them as balance.png and balance.svg.\n\n" +
        BalanceTable(cells);
    // Stops at the first file that fails, so `error` names that one; files written before it stay
    // on disk.
    return WriteFile(folder / "balance.md", table, error) && WriteFile(folder / "balance.csv", BalanceCsv(cells), error) &&
           WriteFile(folder / "balance.json", BalanceJson(cells), error);
}

}  // namespace App
