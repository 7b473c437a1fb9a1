#include "app/frontend/BalanceReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "app/common/PngFile.h"

namespace App {

namespace {

struct Stats {
    double mean = 0.0, spread = 0.0;
};

// Mean and standard deviation of `values`; zeros when empty.
Stats Of(const std::vector<double>& values) {
    Stats s;
    if (values.empty()) return s;
    for (double v : values) s.mean += v;
    s.mean /= static_cast<double>(values.size());
    for (double v : values) s.spread += (v - s.mean) * (v - s.mean);
    s.spread = std::sqrt(s.spread / static_cast<double>(values.size()));
    return s;
}

double WinRate(const BalanceCell& c) {
    if (c.runs.empty()) return 0.0;
    const auto wins = std::count_if(c.runs.begin(), c.runs.end(), [](const LevelResult& r) { return r.completed; });
    return static_cast<double>(wins) / static_cast<double>(c.runs.size());
}

// Time to finish counts the won runs only: a loss says nothing about how long a win takes.
Stats FinishTime(const BalanceCell& c) {
    std::vector<double> t;
    for (const LevelResult& r : c.runs)
        if (r.completed) t.push_back(r.seconds);
    return Of(t);
}

template <class F>
Stats Field(const BalanceCell& c, F f) {
    std::vector<double> v;
    for (const LevelResult& r : c.runs) v.push_back(static_cast<double>(f(r)));
    return Of(v);
}

// Colours of the three playing skills in the chart.
constexpr std::uint8_t SKILL_COLOURS[4][3] = {{120, 120, 120}, {230, 150, 60}, {70, 150, 230}, {80, 190, 110}};

void Fill(std::vector<std::uint8_t>& rgba, int width, int height, int x0, int y0, int x1, int y1, const std::uint8_t* rgb) {
    x0 = std::clamp(x0, 0, width);
    x1 = std::clamp(x1, 0, width);
    y0 = std::clamp(y0, 0, height);
    y1 = std::clamp(y1, 0, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = rgb[0];
            p[1] = rgb[1];
            p[2] = rgb[2];
            p[3] = 255;
        }
}

// Digits 0-9 in a 3 x 5 grid, one row of three bits per entry, for the chart's labels.
constexpr std::uint8_t DIGITS[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 1, 1}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

// Writes `number` with its top left at (x, y), each grid cell `cell` pixels wide.
void Label(std::vector<std::uint8_t>& rgba, int width, int height, int x, int y, int number, int cell,
           const std::uint8_t* rgb) {
    const std::string text = std::to_string(number);
    for (char c : text) {
        const int d = c - '0';
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (DIGITS[d][row] & (4 >> col))
                    Fill(rgba, width, height, x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, rgb);
        x += 4 * cell;
    }
}

}  // namespace

std::string BalanceTable(const std::vector<BalanceCell>& cells) {
    std::string out =
        "| level | skill | runs | win rate | time to finish (s) | kills | coins earned | coins spent | damage taken |\n"
        "|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    char line[320];
    for (const BalanceCell& c : cells) {
        const Stats time = FinishTime(c);
        const Stats kills = Field(c, [](const LevelResult& r) { return r.kills; });
        const Stats earned = Field(c, [](const LevelResult& r) { return r.coinsEarned; });
        const Stats spent = Field(c, [](const LevelResult& r) { return r.coinsSpent; });
        const Stats damage = Field(c, [](const LevelResult& r) { return r.damageTaken; });
        std::snprintf(line, sizeof line,
                      "| %d | %d | %zu | %.0f%% | %.0f ± %.0f | %.1f ± %.1f | %.0f ± %.0f | %.0f ± %.0f | %.0f ± %.0f |\n",
                      c.level, c.skill, c.runs.size(), WinRate(c) * 100.0, time.mean, time.spread, kills.mean,
                      kills.spread, earned.mean, earned.spread, spent.mean, spent.spread, damage.mean, damage.spread);
        out += line;
    }
    return out;
}

void DrawBalanceChart(const std::vector<BalanceCell>& cells, int width, int height, std::vector<std::uint8_t>& rgba) {
    rgba.assign(static_cast<std::size_t>(width) * height * 4, 255);
    const std::uint8_t grid[3] = {225, 225, 225};
    const std::uint8_t axis[3] = {60, 60, 60};
    const std::uint8_t dot[3] = {20, 20, 20};
    const int left = 40, right = width - 20, top = 20, bottom = height - 34;
    // Win rate from 0 to 100% on the plot's height; time to finish from 0 to 300 s on the same height.
    for (int i = 0; i <= 10; ++i) {
        const int y = bottom - (bottom - top) * i / 10;
        Fill(rgba, width, height, left, y, right, y + 1, i == 0 ? axis : grid);
    }
    Fill(rgba, width, height, left, top, left + 1, bottom, axis);
    // One group of bars per level in the table, in its order, labelled with the level's index.
    std::vector<int> levels;
    for (const BalanceCell& c : cells)
        if (std::find(levels.begin(), levels.end(), c.level) == levels.end()) levels.push_back(c.level);
    for (int i = 0; i <= 10; i += 5) Label(rgba, width, height, 4, bottom - (bottom - top) * i / 10 - 5, i * 10, 2, axis);
    if (levels.empty()) return;
    const int count = static_cast<int>(levels.size());
    const int slot = std::max(1, (right - left) / count);
    const int bar = std::max(2, slot / 4);
    for (int i = 0; i < count; ++i) Label(rgba, width, height, left + i * slot + slot / 2 - 4, bottom + 8, levels[i], 3, axis);
    for (const BalanceCell& c : cells) {
        const int group = static_cast<int>(std::find(levels.begin(), levels.end(), c.level) - levels.begin());
        const int skill = std::clamp(c.skill, 0, 3);
        const int x = left + group * slot + slot / 8 + (skill - 1) * bar;
        const int h = static_cast<int>((bottom - top) * WinRate(c));
        Fill(rgba, width, height, x, bottom - h, x + bar - 1, bottom, SKILL_COLOURS[skill]);
        const Stats time = FinishTime(c);
        if (time.mean > 0.0) {
            const int y = bottom - static_cast<int>((bottom - top) * std::min(time.mean, 300.0) / 300.0);
            Fill(rgba, width, height, x + bar / 2 - 3, y - 3, x + bar / 2 + 3, y + 3, dot);
        }
    }
}

bool WriteBalanceReport(const std::vector<BalanceCell>& cells, const std::filesystem::path& folder, std::string& error) {
    std::error_code fault;
    std::filesystem::create_directories(folder, fault);
    if (fault) return error = "cannot make " + folder.string() + ": " + fault.message(), false;
    std::ofstream table(folder / "balance.md", std::ios::trunc);
    table << "# Balance\n\nEach level played with 20 seeds at each skill (1 to 3), one attempt per run. Time to "
             "finish counts won runs; values are mean ± standard deviation.\n\nChart: bars are the win rate "
             "(skill 1 orange, 2 blue, 3 green; full height 100%), dots the mean time to finish (full height "
             "300 s).\n\n"
          << BalanceTable(cells);
    table.flush();
    if (!table) return error = "cannot write " + (folder / "balance.md").string(), false;
    constexpr int WIDTH = 960, HEIGHT = 400;
    std::vector<std::uint8_t> rgba;
    DrawBalanceChart(cells, WIDTH, HEIGHT, rgba);
    if (!WritePng(folder / "balance.png", rgba, WIDTH, HEIGHT))
        return error = "cannot write " + (folder / "balance.png").string(), false;
    return true;
}

}  // namespace App
