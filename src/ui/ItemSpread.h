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
//      items than fit side by side, as three on a portrait screen), they go in rows instead,
//      below the soldier's feet (above his head where the bottom leaves no room).
//   3. Every item stays on the screen, `gap` pixels in from its edges.
// Each item moves the least these rules ask, so lone items stay just where their sites put them.
#include <vector>

#include "platform/ScreenRect.h"

namespace Gameplay::ItemSpread {

/// Moves `items` (pixels, y down) by the rules above on a screen of `screen` pixels. `soldier`
/// is his box on the screen; an empty one keeps nothing clear.
void Spread(std::vector<Platform::ScreenRect>& items, const Platform::ScreenRect& soldier, const Platform::Vec2& screen,
            float gap);

}  // namespace Gameplay::ItemSpread
