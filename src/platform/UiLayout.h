#pragma once
// Lays out the screen widgets and lists them in drawing order for the renderer and for
// pointer hit tests. Drawing order is depth-first over the scene's roots and each object's
// children: later entries lie on top. Only the topmost Canvas of a branch starts a layout;
// an object without a UiRect fills its parent's rectangle. A widget's local scale scales its
// rectangle about its pivot and everything under it; one scaled to nothing is not listed.
#include <vector>

#include "platform/ScreenRect.h"

namespace Platform {

class Canvas;
class Image;
class Scene;
class SceneObject;
class Text;

/// One widget as it will be drawn this frame. Pointers are valid within the current call.
struct UiElement {
    SceneObject* object = nullptr;
    ScreenRect rect;                 ///< pixels, y down
    float scale = 1.0f;              ///< pixels per reference pixel of its canvas
    float opacity = 1.0f;            ///< product of the panel groups above, 0..1
    bool interactable = true;        ///< every panel group above is interactable
    bool blocksPointerHits = true;   ///< every panel group above blocks pointer hits
    const Image* image = nullptr;    ///< the enabled image on the object, if any
    const Text* text = nullptr;      ///< the enabled label on the object, if any
};

namespace UiLayout {

/// Computes the rectangle of every widget under every canvas of `scene` for a screen of
/// `screenSize` pixels and stores it in each UiRect (inactive widgets included). Nothing to do
/// when the scene was laid out for this screen at its current UiRevision.
void Apply(Scene& scene, const Vec2& screenSize);

/// Computes the rectangles under one canvas.
void Apply(Canvas& canvas, const Vec2& screenSize);

/// Lays out `scene`, then lists every active, not-destroying object with an enabled image or
/// label in drawing order. Elements whose opacity is 0 are listed too (they still take hits
/// if their panels block them).
std::vector<UiElement> Elements(Scene& scene, const Vec2& screenSize);

}  // namespace UiLayout
}  // namespace Platform
