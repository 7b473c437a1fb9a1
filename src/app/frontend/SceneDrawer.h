#pragma once
// Turns what the scene shows into a draw list: the main camera's view, the mesh renderers'
// shapes in their materials' colours (outlined while "_Outline" is above zero), posed, flashed
// and faded as their figures move (FigurePose.h), explosions' fireballs, smoke, debris, scorch
// marks and camera shake (ExplosionEffects.h; the shake only while the player's setting allows), parts
// marked "_Shatter" breaking into chunks instead of shrinking away (BreakEffects.h), the particle
// effects, the screen widgets laid out for the window, the coins a kill sends to the coin
// counter (CoinEffects.h) and the on-screen joystick while it is held.
//
// Image pictures are names; the front end knows a few: "Circle" (a disc), "Ring" (a circle's
// rim), "Rounded" (a rectangle with rounded corners), and icons drawn from those primitives in
// the image's colour: "gun" (a crosshair), "cannon" (a round shell with its fuse),
// "VibrationOn" (a phone buzzing) and "VibrationOff" (a quiet, dimmed phone). Any other name
// draws a plain rectangle.
#include <string_view>

#include "app/frontend/BreakEffects.h"
#include "app/frontend/CoinEffects.h"
#include "app/frontend/DrawList.h"
#include "app/frontend/ExplosionEffects.h"
#include "app/frontend/FigurePose.h"
#include "platform/Scene.h"

namespace Platform {
class MeshRenderer;
}

namespace App {

class SceneDrawer {
public:
    /// Rim width of the "Ring" picture and corner radius of "Rounded", reference pixels.
    static constexpr float RING_WIDTH = 6.0f;
    static constexpr float CORNER_RADIUS = 16.0f;
    /// Material properties the outline reads: drawn while the float is above zero.
    static constexpr std::string_view OUTLINE_WIDTH = "_Outline";
    static constexpr std::string_view OUTLINE_COLOR = "_OutlineColor";
    /// Material float: 1 shines in its own colour whatever the light (a tracer), 0 is lit.
    static constexpr std::string_view GLOW = "_Glow";

    /// Fills `list` (cleared first) with the scene as seen on a screen of `screen` pixels.
    void Build(Platform::Scene& scene, const Vec2& screen, DrawList& list);

private:
    void AddCamera(Platform::Scene& scene, const Vec2& screen, DrawList& list);
    void AddShapes(Platform::Scene& scene, DrawList& list);
    void AddParticles(Platform::Scene& scene, DrawList& list) const;
    void AddWidgets(Platform::Scene& scene, const Vec2& screen, DrawList& list) const;
    void AddJoystick(Platform::Scene& scene, DrawList& list) const;

    FigurePoser poser;
    ExplosionEffects explosions;
    CoinEffects coins;
    BreakEffects breaks;
};

}  // namespace App
