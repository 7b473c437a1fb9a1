#pragma once
// `game --stats`: every ten seconds one line with the window's busiest frame (draw calls,
// triangles) and the frame times (mean and worst) since the last line.
#include <optional>
#include <string>

#include "app/frontend/ShapeBatches.h"

namespace App {

class FrameStats {
public:
    static constexpr double INTERVAL_SECONDS = 10.0;

    /// Counts one frame of `frameSeconds` that cost `cost`, at `now` seconds of real time; the
    /// line to log once an interval is over, then counts afresh.
    std::optional<std::string> Add(double frameSeconds, const FrameCost& cost, double now);

private:
    double start = -1.0;
    long frames = 0;
    double total = 0.0, worst = 0.0;
    FrameCost busiest;
};

}  // namespace App
