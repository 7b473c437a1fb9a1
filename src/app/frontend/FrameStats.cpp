/*
 * Folds each frame's cost and time into running maxima and a sum, and once INTERVAL_SECONDS have
 * passed formats them as one line and starts over.
 */
#include "app/frontend/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace App {

std::optional<std::string> FrameStats::Add(double frameSeconds, const FrameCost& cost, double now) {
    if (start < 0.0) start = now;
    ++frames;
    total += frameSeconds;
    worst = std::max(worst, frameSeconds);
    busiest.drawCalls = std::max(busiest.drawCalls, cost.drawCalls);
    busiest.triangles = std::max(busiest.triangles, cost.triangles);
    if (now - start < INTERVAL_SECONDS) return std::nullopt;
    char line[192];
    std::snprintf(line, sizeof line,
                  "stats: %ld frames, at most %d draw calls and %lld triangles, frame time %.2f ms mean, %.2f ms worst",
                  frames, busiest.drawCalls, busiest.triangles, total / static_cast<double>(frames) * 1000.0,
                  worst * 1000.0);
    *this = FrameStats();
    // The reset put start back to -1; setting it here lets the next window begin now instead of at
    // the next frame.
    start = now;
    return std::string(line);
}

}  // namespace App
