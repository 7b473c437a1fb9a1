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
// side, as three on a portrait screen): the items go in rows of equal cells, as many to a row as
// the screen's width holds. Where the rows go, in order of preference:
enum class Rows {
    BelowFeet,  // one under the other below the soldier's feet
    AroundHim,  // the first at his side, left and right of him, from his head down; the rest below his feet
    AboveHead,  // above his head, where the screen's bottom leaves no room: over the lane ahead
    Free,       // no soldier: from where the highest item stood
};

// Steps of the search for the largest scale at which the cells fit: a thousandth of the size.
constexpr int SCALE_STEPS = 10;

// The top-left corners of `count` cells of `cell` pixels laid out `how`, or none when they do not
// fit on the screen. Full rows are centred on `centreX`; `top` is where Rows::Free starts.
std::vector<Vec2> Slots(Rows how, std::size_t count, const Vec2& cell, const ScreenRect& soldier, const Vec2& screen,
                        float gap, float centreX, float top) {
    std::vector<Vec2> slots;
    const auto across = [&](float width) {
        return width < cell.x ? std::size_t{0} : static_cast<std::size_t>((width + gap) / (cell.x + gap));
    };
    const std::size_t perRow = across(screen.x - 2.0f * gap);
    if (perRow == 0) return {};
    const float feet = soldier.y + soldier.height + gap;
    const std::size_t rows = (count + perRow - 1) / perRow;
    const float block = cell.y * static_cast<float>(rows) + gap * static_cast<float>(rows - 1);
    float y = how == Rows::BelowFeet   ? feet
              : how == Rows::AroundHim ? soldier.y
              : how == Rows::AboveHead ? soldier.y - gap - block
                                       : std::max(gap, std::min(top, screen.y - gap - block));
    while (slots.size() < count) {
        if (y < gap || y + cell.y > screen.y - gap) return {};
        const std::size_t left = count - slots.size();
        if (how == Rows::AroundHim && y < feet) {
            // A row at his side: packed against him, left first, then right, then left...
            const std::size_t toLeft = across(soldier.x - 2.0f * gap);
            const std::size_t toRight = across(screen.x - soldier.x - soldier.width - 2.0f * gap);
            std::size_t l = 0, r = 0;
            while (l + r < left && (l < toLeft || r < toRight)) {
                if (l < toLeft && (l <= r || r == toRight)) {
                    slots.push_back({soldier.x - gap - cell.x - static_cast<float>(l) * (cell.x + gap), y});
                    ++l;
                } else {
                    slots.push_back({soldier.x + soldier.width + gap + static_cast<float>(r) * (cell.x + gap), y});
                    ++r;
                }
            }
            y = l + r > 0 ? y + cell.y + gap : feet;
            continue;
        }
        const std::size_t inRow = std::min(left, perRow);
        const float rowWidth = cell.x * static_cast<float>(inRow) + gap * static_cast<float>(inRow - 1);
        float x = std::max(gap, std::min(centreX - rowWidth * 0.5f, screen.x - gap - rowWidth));
        for (std::size_t k = 0; k < inRow; ++k, x += cell.x + gap) slots.push_back({x, y});
        y += cell.y + gap;
    }
    return slots;
}

// The largest scale from `minScale` to 1 at which `how` fits, or 0 when none does.
float LargestScale(Rows how, std::size_t count, const Vec2& cell, const ScreenRect& soldier, const Vec2& screen,
                   float gap, float centreX, float top, float minScale) {
    const auto fits = [&](float scale) {
        return !Slots(how, count, cell * scale, soldier, screen, gap, centreX, top).empty();
    };
    if (fits(1.0f)) return 1.0f;
    if (minScale >= 1.0f || !fits(minScale)) return 0.0f;
    float lo = minScale, hi = 1.0f;
    for (int step = 0; step < SCALE_STEPS; ++step) {
        const float mid = (lo + hi) * 0.5f;
        (fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

// Lays the items out in rows (see Rows), shrinking them all alike, down to `minScale`, where that
// lets them stand below his head; left to right as they stood. `start` is where the sites put them.
void InRows(std::vector<ScreenRect>& items, const std::vector<ScreenRect>& start, const ScreenRect& soldier,
            const Vec2& screen, float gap, float minScale) {
    std::vector<std::size_t> order;
    Vec2 cell(0.0f);
    float sumX = 0.0f, top = screen.y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (Empty(items[i])) continue;
        order.push_back(i);
        cell = glm::max(cell, items[i].Size());
        sumX += start[i].Center().x;
        top = std::min(top, start[i].y);
    }
    if (order.empty()) return;
    const std::size_t n = order.size();
    // Under him, the rows are centred on him; without him, where the items stood.
    const float centreX = Empty(soldier) ? sumX / static_cast<float>(n) : soldier.Center().x;
    Rows how = Rows::Free;
    float scale = 0.0f;
    if (Empty(soldier)) {
        scale = LargestScale(Rows::Free, n, cell, soldier, screen, gap, centreX, top, minScale);
    } else {
        // Below his feet is best; at his side when that keeps them bigger; over the lane ahead last.
        const float below = LargestScale(Rows::BelowFeet, n, cell, soldier, screen, gap, centreX, top, minScale);
        const float around = LargestScale(Rows::AroundHim, n, cell, soldier, screen, gap, centreX, top, minScale);
        if (below > 0.0f && below >= around) {
            how = Rows::BelowFeet;
            scale = below;
        } else if (around > 0.0f) {
            how = Rows::AroundHim;
            scale = around;
        } else {
            how = Rows::AboveHead;
            scale = LargestScale(Rows::AboveHead, n, cell, soldier, screen, gap, centreX, top, minScale);
        }
    }
    std::vector<Vec2> slots;
    if (scale > 0.0f) slots = Slots(how, n, cell * scale, soldier, screen, gap, centreX, top);
    if (slots.empty()) {
        // Nothing fits, not even at the smallest: the smallest rows from where the items stood, on
        // the screen as far as they go.
        scale = std::min(1.0f, minScale);
        const Vec2 small = cell * scale;
        const std::size_t perRow =
            std::max<std::size_t>(1, static_cast<std::size_t>((screen.x - gap) / (small.x + gap)));
        for (std::size_t k = 0; k < n; ++k)
            slots.push_back({gap + static_cast<float>(k % perRow) * (small.x + gap),
                             std::max(gap, std::min(top, screen.y - gap - small.y)) +
                                 static_cast<float>(k / perRow) * (small.y + gap)});
    }
    // Left to right as they stood: the k-th item from the left takes the k-th slot from the left
    // (the upper first where two stand one above the other).
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return start[a].Center().x < start[b].Center().x; });
    std::vector<std::size_t> bySlot(n);
    std::iota(bySlot.begin(), bySlot.end(), std::size_t{0});
    std::stable_sort(bySlot.begin(), bySlot.end(), [&](std::size_t a, std::size_t b) {
        return slots[a].x < slots[b].x || (slots[a].x == slots[b].x && slots[a].y < slots[b].y);
    });
    for (std::size_t k = 0; k < n; ++k) {
        ScreenRect& r = items[order[k]];
        const Vec2& slot = slots[bySlot[k]];
        r.width *= scale;
        r.height *= scale;
        r.x = slot.x + (cell.x * scale - r.width) * 0.5f;
        r.y = slot.y;
    }
}

}  // namespace

void Spread(std::vector<ScreenRect>& items, const ScreenRect& soldier, const Vec2& screen, float gap, float minScale) {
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
    if (AnyMeet(items, gap)) InRows(items, start, soldier, screen, gap, minScale);
}

}  // namespace Gameplay::ItemSpread
