#include "ui/ItemSpread.h"

#include <algorithm>
#include <numeric>

namespace Gameplay::ItemSpread {

namespace {

using Platform::ScreenRect;
using Platform::Vec2;

// Rounds of moving apart: each round settles the pairs the last one pushed together; a handful of
// items settle in two or three.
constexpr int MAX_ROUNDS = 8;

bool Empty(const ScreenRect& r) { return !(r.width > 0.0f && r.height > 0.0f); }

// How far `a` and `b`, grown by `gap`, overlap along each axis; both positive when they meet.
Vec2 Overlap(const ScreenRect& a, const ScreenRect& b, float gap) {
    return {std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) + gap,
            std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) + gap};
}

bool Meet(const ScreenRect& a, const ScreenRect& b, float gap) {
    if (Empty(a) || Empty(b)) return false;
    const Vec2 o = Overlap(a, b, gap);
    return o.x > 0.0f && o.y > 0.0f;
}

// Rule 2 for one pair; true when it moved them.
bool MoveApart(ScreenRect& a, ScreenRect& b, const Vec2& screen, float gap) {
    if (!Meet(a, b, gap)) return false;
    const Vec2 o = Overlap(a, b, gap);
    const ScreenRect& top = b.Center().y < a.Center().y ? b : a;
    const ScreenRect& bottom = &top == &a ? b : a;
    // Below the upper one there must be room left on the screen, or they go side by side.
    const bool roomBelow = top.y + top.height + gap + bottom.height <= screen.y - gap;
    if (o.x <= o.y || !roomBelow) {
        // Side by side: the one further left goes left (the first of the list on a tie).
        ScreenRect& left = b.Center().x < a.Center().x ? b : a;
        ScreenRect& right = &left == &a ? b : a;
        left.x -= o.x * 0.5f;
        right.x += o.x * 0.5f;
    } else {
        // One under the other: the lower one (the later on a tie) drops below the upper.
        ScreenRect& upper = b.Center().y < a.Center().y ? b : a;
        ScreenRect& lower = &upper == &a ? b : a;
        lower.y = upper.y + upper.height + gap;
    }
    return true;
}

// Rule 3.
void OnScreen(ScreenRect& r, const Vec2& screen, float gap) {
    r.x = std::max(gap, std::min(r.x, screen.x - gap - r.width));
    r.y = std::max(gap, std::min(r.y, screen.y - gap - r.height));
}

// Rule 1 when dropping below him is not enough: aside to the nearer free side that fits.
void StepAside(ScreenRect& r, const ScreenRect& soldier, const Vec2& screen, float gap) {
    const float toLeft = r.x + r.width - (soldier.x - gap);
    const float toRight = soldier.x + soldier.width + gap - r.x;
    const bool leftFits = soldier.x - gap - r.width >= gap;
    const bool rightFits = soldier.x + soldier.width + gap + r.width <= screen.x - gap;
    if (leftFits && (!rightFits || toLeft <= toRight)) r.x -= toLeft;
    else if (rightFits) r.x += toRight;
}

bool AnyMeet(const std::vector<ScreenRect>& items, float gap) {
    for (std::size_t i = 0; i < items.size(); ++i)
        for (std::size_t j = i + 1; j < items.size(); ++j)
            if (Meet(items[i], items[j], gap)) return true;
    return false;
}

// Rule 2 when moving apart one pair at a time cannot settle them (more items than fit side by
// side, as three on a portrait screen): the items go in rows, as many to a row as the screen's
// width holds, left to right as they stood, the rows one under the other below the soldier's
// feet (or above his head where the screen's bottom leaves no room), each row centred where the
// items stood. `start` is where the sites put them.
void InRows(std::vector<ScreenRect>& items, const std::vector<ScreenRect>& start, const ScreenRect& soldier,
            const Vec2& screen, float gap) {
    std::vector<std::size_t> order;
    float cellWidth = 0.0f, sumX = 0.0f, top = screen.y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Empty(items[i])) continue;
        order.push_back(i);
        cellWidth = std::max(cellWidth, items[i].width);
        sumX += start[i].Center().x;
        top = std::min(top, start[i].y);
    }
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return start[a].Center().x < start[b].Center().x;
    });
    const std::size_t perRow =
        std::max<std::size_t>(1, static_cast<std::size_t>((screen.x - gap) / (cellWidth + gap)));
    // Each row's height and the whole block's.
    std::vector<float> rowHeights((order.size() + perRow - 1) / perRow, 0.0f);
    for (std::size_t k = 0; k < order.size(); ++k)
        rowHeights[k / perRow] = std::max(rowHeights[k / perRow], items[order[k]].height);
    const float blockHeight =
        std::accumulate(rowHeights.begin(), rowHeights.end(), 0.0f) + gap * static_cast<float>(rowHeights.size() - 1);
    if (!Empty(soldier)) {
        const float below = soldier.y + soldier.height + gap;
        const float above = soldier.y - gap - blockHeight;
        top = below + blockHeight <= screen.y - gap ? below : above >= gap ? above : top;
    }
    top = std::max(gap, std::min(top, screen.y - gap - blockHeight));
    const float centreX = sumX / static_cast<float>(order.size());
    float y = top;
    for (std::size_t row = 0; row < rowHeights.size(); ++row) {
        const std::size_t first = row * perRow, last = std::min(order.size(), first + perRow);
        const float rowWidth = cellWidth * static_cast<float>(last - first) + gap * static_cast<float>(last - first - 1);
        float x = std::max(gap, std::min(centreX - rowWidth * 0.5f, screen.x - gap - rowWidth));
        for (std::size_t k = first; k < last; ++k) {
            ScreenRect& r = items[order[k]];
            r.x = x + (cellWidth - r.width) * 0.5f;
            r.y = y;
            x += cellWidth + gap;
        }
        y += rowHeights[row] + gap;
    }
}

}  // namespace

void Spread(std::vector<ScreenRect>& items, const ScreenRect& soldier, const Vec2& screen, float gap) {
    const std::vector<ScreenRect> start = items;
    for (int round = 0; round < MAX_ROUNDS; ++round) {
        bool moved = false;
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = i + 1; j < items.size(); ++j)
                moved = MoveApart(items[i], items[j], screen, gap) || moved;
        for (ScreenRect& item : items) {
            if (!Meet(item, soldier, gap)) continue;
            item.y = soldier.y + soldier.height + gap;
            moved = true;
        }
        for (ScreenRect& item : items) OnScreen(item, screen, gap);
        if (!moved) break;
    }
    // Back on the screen, an item may sit over him again: then it stands beside him.
    for (ScreenRect& item : items)
        if (Meet(item, soldier, gap)) StepAside(item, soldier, screen, gap);
    if (AnyMeet(items, gap)) InRows(items, start, soldier, screen, gap);
}

}  // namespace Gameplay::ItemSpread
