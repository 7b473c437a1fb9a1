#include "app/game/ReloadBanner.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {
constexpr float MARGIN_FRACTION = 0.02f;  // of the shorter side, around and inside the panel
constexpr float LINE_SPACING = 1.3f;
constexpr Color REFUSED_PANEL{0.35f, 0.05f, 0.05f, 0.92f};
constexpr Color DONE_PANEL{0.05f, 0.28f, 0.12f, 0.92f};
constexpr Color TEXT{1.0f, 0.97f, 0.92f, 1.0f};
}  // namespace

void ReloadBanner::Show(std::vector<std::string> shown, bool wasRefused, double now) {
    lines = std::move(shown);
    if (lines.size() > static_cast<std::size_t>(MOST_LINES)) {
        const std::size_t more = lines.size() - MOST_LINES;
        lines.resize(MOST_LINES);
        lines.push_back("... and " + std::to_string(more) + " more in the log");
    }
    refused = wasRefused;
    until = now + (refused ? FAULT_SECONDS : DONE_SECONDS);
}

// Readable on a phone held either way: the text follows the shorter side of the window, and long
// checker lines wrap inside the panel instead of running off it.
void ReloadBanner::AddTo(DrawList& list, const Vec2& screen, double now, FontAtlas& font) const {
    if (!Showing(now) || screen.x <= 0.0f || screen.y <= 0.0f) return;
    const float shorter = std::min(screen.x, screen.y);
    const float margin = std::max(6.0f, shorter * MARGIN_FRACTION);
    const float fontSize = std::clamp(shorter / 32.0f, 14.0f, 30.0f);
    const float width = screen.x - 2.0f * margin;
    const float textWidth = width - 2.0f * margin;
    const float lineHeight = fontSize * LINE_SPACING;
    std::vector<UiItem> texts;
    float y = 2.0f * margin;
    for (const std::string& line : lines) {
        const float measured = font.IsLoaded() ? font.MeasureWidth(line, fontSize) : 0.0f;
        const int rows = std::max(1, static_cast<int>(std::ceil(measured / std::max(textWidth, 1.0f))));
        UiItem text;
        text.kind = UiItem::Kind::Text;
        text.rect = {2.0f * margin, y, textWidth, rows * lineHeight};
        text.text = line;
        text.fontSize = fontSize;
        text.color = TEXT;
        text.horizontal = HorizontalAlign::Left;
        text.vertical = VerticalAlign::Top;
        texts.push_back(text);
        y += rows * lineHeight;
    }
    UiItem panel;
    panel.rect = {margin, margin, width, y};  // the text starts a margin inside and ends a margin short
    panel.cornerRadius = margin;
    panel.color = refused ? REFUSED_PANEL : DONE_PANEL;
    list.ui.push_back(panel);
    list.ui.insert(list.ui.end(), texts.begin(), texts.end());
}

}  // namespace App
