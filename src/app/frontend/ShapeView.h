#pragma once
// What an object looks like until the engine's mesh renderer is in: one unit shape in a colour,
// optionally outlined. The scene drawer draws it with the object's world transform.
#include "app/frontend/DrawList.h"
#include "platform/Component.h"

namespace App {

class ShapeView : public Platform::Component {
public:
    ShapeKind Kind() const { return kind; }
    void SetKind(ShapeKind value) { kind = value; }
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    /// Outline colour; no outline while unset.
    bool Outlined() const { return outlined; }
    const Color& OutlineColor() const { return outlineColor; }
    void SetOutline(bool on, const Color& value = {0, 0, 0, 1}) {
        outlined = on;
        outlineColor = value;
    }

private:
    ShapeKind kind = ShapeKind::Box;
    Color color;
    bool outlined = false;
    Color outlineColor{0, 0, 0, 1};
};

}  // namespace App
