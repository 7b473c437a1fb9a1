#pragma once
// Turns what the scene shows into a draw list: the main camera's view, the mesh renderers'
// shapes in their materials' colours (outlined while "_Outline" is above zero), the particle
// effects, the screen widgets laid out for the window and the on-screen joystick while it is
// held.
//
// Image pictures are names; the front end knows a few: "Circle" (a disc), "Ring" (a circle's
// rim), "Rounded" (a rectangle with rounded corners), and icons drawn from those primitives in
// the image's colour: "gun" (a crosshair), "cannon" (a round shell with its fuse),
// "VibrationOn" (a phone buzzing) and "VibrationOff" (a quiet, dimmed phone). Any other name
// draws a plain rectangle.
#include <string_view>

#include "app/frontend/DrawList.h"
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

    /// Material floats that pose a part of an animated body, read from each renderer under an
    /// `Animator`: "_Swing" (degrees about the part's own x while "Movement" is on, with
    /// "_SwingPhase" a fraction of a step and "_StepRate" steps per second), "_Bob" (metres up
    /// and down per step), "_Lunge" (degrees about x just after "Attack"), "_Fall" (degrees the
    /// part tips over about the body's feet after "Death"). A part without them stands still.
    static constexpr std::string_view POSE_SWING = "_Swing";
    static constexpr std::string_view POSE_SWING_PHASE = "_SwingPhase";
    static constexpr std::string_view POSE_STEP_RATE = "_StepRate";
    static constexpr std::string_view POSE_BOB = "_Bob";
    static constexpr std::string_view POSE_LUNGE = "_Lunge";
    static constexpr std::string_view POSE_FALL = "_Fall";
    /// Seconds an attack's lunge lasts, and a fall takes.
    static constexpr float LUNGE_SECONDS = 0.35f;
    static constexpr float FALL_SECONDS = 0.45f;

    /// The pose of one part, in the part's own space, at `time` seconds of game time: identity
    /// for a part without an animator above it or without pose floats.
    static Mat4 PartPose(const Platform::MeshRenderer& renderer, double time);

    /// Fills `list` (cleared first) with the scene as seen on a screen of `screen` pixels.
    void Build(Platform::Scene& scene, const Vec2& screen, DrawList& list) const;

private:
    void AddCamera(Platform::Scene& scene, const Vec2& screen, DrawList& list) const;
    void AddShapes(Platform::Scene& scene, DrawList& list) const;
    void AddParticles(Platform::Scene& scene, DrawList& list) const;
    void AddWidgets(Platform::Scene& scene, const Vec2& screen, DrawList& list) const;
    void AddJoystick(Platform::Scene& scene, DrawList& list) const;
};

}  // namespace App
