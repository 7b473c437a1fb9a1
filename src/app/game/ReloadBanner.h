#pragma once
// The small panel at the top of the window that tells a designer how F5 went: the checker's lines
// of a refused file (a few seconds, so they can be read) or a short word that the level reloaded.
#include <string>
#include <vector>

#include "app/frontend/DrawList.h"
#include "app/frontend/FontAtlas.h"

namespace App {

class ReloadBanner {
public:
    /// Seconds the banner stays up after a refused and after a good reload.
    static constexpr double FAULT_SECONDS = 8.0;
    static constexpr double DONE_SECONDS = 2.0;
    /// Lines written out; the rest are counted ("and 3 more in the log").
    static constexpr int MOST_LINES = 6;

    /// Shows `lines` from `now` (seconds of wall time); `refused` picks the colour and the duration.
    void Show(std::vector<std::string> lines, bool refused, double now);
    /// Appends the banner to `list` while it is due, laid out for a screen of `screen` pixels.
    void AddTo(DrawList& list, const Vec2& screen, double now, FontAtlas& font) const;
    /// True while the banner is up at `now`.
    bool Showing(double now) const { return !lines.empty() && now < until; }

private:
    std::vector<std::string> lines;
    bool refused = false;
    double until = 0.0;
};

}  // namespace App
