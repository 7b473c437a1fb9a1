#pragma once
// What the renderer draws in one frame: lit shapes, particle sprites and the 2D layer on top.
// The front end fills it from the scene each frame; the renderer knows nothing else of the game.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace App {

using Platform::Color;
using Platform::Mat4;
using Platform::Vec2;
using Platform::Vec3;

/// Unit shapes, centred on their origin: box 1 x 1 x 1, sphere of diameter 1, capsule and
/// cylinder of radius 0.5 and height 2 along y, plane of 10 x 10 facing +y, rounded box 1 x 1 x 1
/// with bevelled edges, cone of base radius 0.5 and height 2 along y, tip up.
enum class ShapeKind { Box, Sphere, Capsule, Cylinder, Plane, RoundedBox, Cone, Count };

struct ShapeItem {
    ShapeKind kind = ShapeKind::Box;
    /// Unit shape to world (metres).
    Mat4 model{1.0f};
    /// Colour; alpha below 1 is drawn blended after the solid shapes.
    Color color;
    /// Drawn with a silhouette line of `outlineColor` when set.
    bool outlined = false;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    /// Outline width in pixels.
    float outlineWidth = 3.0f;
    bool castsShadow = true;
    /// 0 lit by the sun, 1 shining in its own colour (fire, tracers); between, a mix.
    float glow = 0.0f;
};

enum class ParticleKind {
    Burst,  // sparks flying out of a point and fading
    Ring,   // a flat ring on the ground widening and fading
    Glow,   // a soft disc facing the camera
    Swirl,  // sparks circling up and inward round a point, over and over
};

struct ParticleItem {
    ParticleKind kind = ParticleKind::Burst;
    Vec3 position{0.0f};
    Color color;
    /// Metres: how far sparks fly, the ring's final radius, the glow's radius.
    float size = 1.0f;
    /// How far through its life the effect is, 0..1.
    float progress = 0.0f;
    /// Picks the spark directions, so one effect looks the same every frame.
    std::uint32_t seed = 1;
    /// Sparks of a burst.
    int count = 16;
};

/// A rectangle in pixels of the window, origin top-left, y down.
struct PixelRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};

enum class FillMethod { Horizontal, Vertical, Radial360 };
enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct UiItem {
    enum class Kind { Shape, Text };
    Kind kind = Kind::Shape;
    PixelRect rect;
    Color color;

    // Shape: a rounded rectangle; a corner radius of half the smaller side makes a disc.
    /// Corner radius in pixels.
    float cornerRadius = 0.0f;
    /// Width in pixels of the rim for a ring; 0 fills the shape.
    float ringWidth = 0.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    /// Part of the shape shown, 0..1 (left to right, bottom to top, clockwise from the top).
    float fillAmount = 1.0f;

    // Text
    std::string text;
    /// Pixel height of the font.
    float fontSize = 24.0f;
    HorizontalAlign horizontal = HorizontalAlign::Center;
    VerticalAlign vertical = VerticalAlign::Middle;
    /// Breaks lines at spaces to stay inside the rectangle's width.
    bool wrap = true;
};

struct CameraView {
    /// World to view and view to GL clip space.
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Color clearColor{0.55f, 0.72f, 0.86f, 1.0f};
    /// The haze: its colour, the metres from the eye where it starts and where it is thickest,
    /// and how much of a colour it takes there.
    Color fogColor{0.55f, 0.72f, 0.86f, 1.0f};
    float fogStart = 40.0f, fogEnd = 160.0f, fogDensity = 0.6f;
};

struct Lighting {
    /// Direction from the ground toward the sun (unit).
    Vec3 towardSun = glm::normalize(Vec3(-0.4f, 1.0f, -0.3f));
    Color sun{0.85f, 0.82f, 0.75f, 1.0f};
    Color skyAmbient{0.55f, 0.60f, 0.68f, 1.0f};
    Color groundAmbient{0.35f, 0.32f, 0.30f, 1.0f};
    /// Centre and radius (metres) of the area whose shadows are drawn.
    Vec3 shadowFocus{0.0f};
    float shadowRadius = 20.0f;
};

struct DrawList {
    CameraView camera;
    Lighting lighting;
    std::vector<ShapeItem> shapes;
    std::vector<ParticleItem> particles;
    /// Drawn in order, later items on top.
    std::vector<UiItem> ui;

    void Clear() {
        shapes.clear();
        particles.clear();
        ui.clear();
    }
};

}  // namespace App
