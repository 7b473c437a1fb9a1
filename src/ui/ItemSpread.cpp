#include "ui/ItemSpread.h"

#include <algorithm>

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

}  // namespace

void Spread(std::vector<ScreenRect>& items, const ScreenRect& soldier, const Vec2& screen, float gap) {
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
}

}  // namespace Gameplay::ItemSpread
