#pragma once
// Where a widget sits on the screen, as anchors in its parent's rectangle plus an offset and a
// size in reference pixels. Everything is y down: anchor (0, 0) is the parent's top-left
// corner, (1, 1) its bottom-right, and a positive anchored y moves the widget down.
//
// Per axis, with the parent's rectangle P and the canvas scale s (pixels per reference pixel):
//   anchor span  = from P.min + anchorMin * P.size to P.min + anchorMax * P.size
//   size         = span length + sizeDelta * s
//   pivot point  = span start + span length * pivot + anchoredPosition * s
//   rectangle    = pivot point - size * pivot, of that size
// Equal anchors pin the widget to one point of the parent (size = sizeDelta); anchors 0 and 1
// stretch it with the parent (sizeDelta is then how much bigger it is), which is what keeps a
// layout sound in both landscape and portrait.
#include <optional>

#include "platform/Component.h"
#include "platform/ScreenRect.h"

namespace Platform {

template <class C>
class TypeBuilder;

class UiRect : public Component {
public:
    /// Lower anchor, fraction 0..1 of the parent's rectangle (x from the left, y from the top).
    const Vec2& AnchorMin() const { return anchorMin; }
    void SetAnchorMin(const Vec2& value) { Change(anchorMin, value); }
    /// Upper anchor, fraction 0..1 of the parent's rectangle.
    const Vec2& AnchorMax() const { return anchorMax; }
    void SetAnchorMax(const Vec2& value) { Change(anchorMax, value); }
    /// Sets both anchors to one point of the parent (fractions 0..1).
    void SetAnchors(const Vec2& min, const Vec2& max) {
        Change(anchorMin, min);
        Change(anchorMax, max);
    }
    /// The point of the widget that its position refers to, fraction 0..1 of its own size.
    const Vec2& Pivot() const { return pivot; }
    void SetPivot(const Vec2& value) { Change(pivot, value); }
    /// Offset of the pivot from its anchor point, reference pixels (y down). Setting it ends a
    /// screen-point placement.
    const Vec2& AnchoredPosition() const { return anchoredPosition; }
    void SetAnchoredPosition(const Vec2& value) {
        Change(anchoredPosition, value);
        ClearScreenPosition();
    }
    /// Size beyond the anchor span, reference pixels; the size itself when both anchors are equal.
    const Vec2& SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(const Vec2& value) { Change(sizeDelta, value); }

    /// Puts the pivot at a screen point in pixels (y down), whatever the parent's rectangle is;
    /// world-anchored items follow their object this way.
    void SetScreenPosition(const Vec2& pixels) {
        if (screenPosition == pixels) return;
        screenPosition = pixels;
        NoteUiChange();
    }
    /// Returns the widget to its anchored position.
    void ClearScreenPosition() {
        if (!screenPosition) return;
        screenPosition.reset();
        NoteUiChange();
    }
    bool HasScreenPosition() const { return screenPosition.has_value(); }
    /// The screen point given to SetScreenPosition, pixels; the anchored layout's pivot otherwise.
    Vec2 ScreenPosition() const;

    /// The rectangle the last layout gave this widget, pixels, y down.
    const ScreenRect& Rect() const { return rect; }
    /// Pixels per reference pixel of the canvas at the last layout (scales font sizes too).
    float Scale() const { return scale; }

    /// The rectangle inside `parent` (pixels) at canvas scale `scale`; the layout's one rule.
    ScreenRect Place(const ScreenRect& parent, float scale) const;
    /// Stores the result of a layout; called by UiLayout.
    void SetLayoutResult(const ScreenRect& value, float canvasScale) { rect = value; scale = canvasScale; }

    /// Authored fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.
    static void Describe(TypeBuilder<UiRect>& t);

private:
    // A placement setting takes `value`; a real change moves the scene's UiRevision on.
    void Change(Vec2& field, const Vec2& value) {
        if (field == value) return;
        field = value;
        NoteUiChange();
    }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    std::optional<Vec2> screenPosition;
    ScreenRect rect;
    float scale = 1.0f;
};

}  // namespace Platform
