#pragma once
// A rectangle on the screen in pixels, origin at the top-left corner, y down.
#include "platform/Math.h"

namespace Platform {

struct ScreenRect {
    float x = 0.0f;       ///< left edge, pixels
    float y = 0.0f;       ///< top edge, pixels
    float width = 0.0f;   ///< pixels
    float height = 0.0f;  ///< pixels

    /// Top-left corner in pixels.
    Vec2 Min() const { return {x, y}; }
    /// Bottom-right corner in pixels.
    Vec2 Max() const { return {x + width, y + height}; }
    /// Centre in pixels.
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 Size() const { return {width, height}; }
    /// True when `point` (pixels) lies inside or on the edge; a rectangle of negative size holds nothing.
    bool Contains(const Vec2& point) const {
        return width >= 0.0f && height >= 0.0f && point.x >= x && point.x <= x + width && point.y >= y &&
               point.y <= y + height;
    }
    bool operator==(const ScreenRect&) const = default;
};

}  // namespace Platform
