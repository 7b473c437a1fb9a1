#pragma once
// What a component implements, beside Component, to hear the pointer. Positions are screen
// pixels, y down. A click is a down and an up on the same widget.
#include "platform/Math.h"

namespace Platform {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down on this widget.
    virtual void OnPointerDown(const Vec2& position) {}
    /// The pointer that went down on this widget was released (wherever it is now).
    virtual void OnPointerUp(const Vec2& position) {}
    /// The pointer went down and up on this widget.
    virtual void OnPointerClick(const Vec2& position) {}
    /// The pointer moved while held on this widget, or while hovering over it.
    virtual void OnPointerMove(const Vec2& position) {}
};

}  // namespace Platform
