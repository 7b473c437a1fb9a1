#pragma once
// Keeps the items floating over turret sites out of each other's way and off the soldier, in
// screen space: each item follows its site, and two sites side by side (or the soldier standing
// at a site's edge) would otherwise put one item over another or over him.
//
// The rules, in order of weight:
//   1. An item never covers the soldier: one in his way drops below his feet (items hang below
//      what they belong to), or, where the screen's bottom leaves no room, steps aside.
//   2. Items keep `gap` pixels apart: two that meet move apart along the shorter way out, side
//      by side each half the way, or the lower one down below the upper one where the screen
//      leaves room for it there (else side by side). Where that leaves some still meeting (more
//      items than fit side by side, as three on a portrait screen), they go in rows instead:
//      below the soldier's feet; or, where that would make them smaller, the first row at his
//      sides, from his head down, and the rest below his feet; above his head, over the lane
//      ahead, only where neither fits. In rows they all shrink alike as far as they must to
//      fit, never below the least scale the caller allows (their buttons still a finger wide).
//   3. Every item stays on the screen, `gap` pixels in from its edges.
// Each item moves the least these rules ask, so lone items stay just where their sites put them.
#include <vector>

#include "platform/ScreenRect.h"

namespace Gameplay::ItemSpread {

/// Moves `items` (pixels, y down) by the rules above on a screen of `screen` pixels. `soldier`
/// is his box on the screen; an empty one keeps nothing clear. Items keep their size but where
/// rows shrink them, never below `minScale` (1: never).
void Spread(std::vector<Platform::ScreenRect>& items, const Platform::ScreenRect& soldier, const Platform::Vec2& screen,
            float gap, float minScale = 1.0f);

}  // namespace Gameplay::ItemSpread
