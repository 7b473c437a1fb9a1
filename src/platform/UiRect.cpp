/*
 * Works out a widget's pixel rectangle from its anchors, offsets and pivot, and reads the pivot's
 * screen point back from the last stored layout.
 */
#include "platform/UiRect.h"

namespace Platform {

ScreenRect UiRect::Place(const ScreenRect& parent, float canvasScale) const {
    const Vec2 spanStart = parent.Min() + anchorMin * parent.Size();
    const Vec2 spanLength = (anchorMax - anchorMin) * parent.Size();
    const Vec2 size = spanLength + sizeDelta * canvasScale;
    // A screen point replaces only the anchored position; the size still follows the parent's
    // span.
    const Vec2 pivotPoint =
        screenPosition ? *screenPosition : spanStart + spanLength * pivot + anchoredPosition * canvasScale;
    const Vec2 min = pivotPoint - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Vec2 UiRect::ScreenPosition() const {
    if (screenPosition) return *screenPosition;
    return rect.Min() + rect.Size() * pivot;
}

}  // namespace Platform
