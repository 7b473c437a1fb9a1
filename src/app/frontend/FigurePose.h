#pragma once
// Poses the articulated figures for drawing: the game only sets an `Animator`'s parameters and
// moves bodies; this turns them into limb angles, a fall, a flash and a fade. It reads nothing
// of the game's rules, only the scene: animators, mesh renderers' pose floats, particle effects.
//
// A *body* is an object with an `Animator`; its parts are the mesh renderers below it, posed
// about their own origins (a shoulder, a hip) and carrying their children with them. A part's
// material floats say how it moves:
//   "_Leg"        1 for a leg: its foot stays planted through the stance while the body walks,
//                 so a figure never skates; the leg's length is its height above the body's feet
//   "_Swing"      degrees an arm swings about its x while walking (positive carries it back)
//   "_SwingPhase" fraction of a walk cycle the part runs behind (0.5 for the other side)
//   "_Stride"     metres of one walk cycle (two steps); every part of a body uses the same
//   "_Bob"        metres the part rises twice a cycle
//   "_Lunge"      degrees about x just after the "Attack" trigger (an enemy's strike)
//   "_Aim"        degrees about x (negative raises it forward) while the "Attack" bool is on
//   "_Cheer"      degrees about x (negative raises it) while "Victory" is on and the body stands
//   "_Recoil"     metres the part kicks back (-z) when a particle effect below it or below its
//                 parent starts playing: a barrel and its muzzle flash. Works without a body too.
//   "_Grow"       seconds the part takes to grow in, with a little overshoot, each time it comes
//                 into view (a turret built or upgraded). Works without a body too.
// The body itself tips over about its feet after "Death" and fades out, flashes white just after
// "ReactionHit" and rocks back, and hops while it cheers.
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace Platform {
class Animator;
class MeshRenderer;
class Scene;
class SceneObject;
}  // namespace Platform

namespace App {

using Platform::Mat4;
using Platform::Vec3;

class FigurePoser {
public:
    static constexpr const char* LEG = "_Leg";
    static constexpr const char* SWING = "_Swing";
    static constexpr const char* SWING_PHASE = "_SwingPhase";
    static constexpr const char* STRIDE = "_Stride";
    static constexpr const char* BOB = "_Bob";
    static constexpr const char* LUNGE = "_Lunge";
    static constexpr const char* AIM = "_Aim";
    static constexpr const char* CHEER = "_Cheer";
    static constexpr const char* RECOIL = "_Recoil";
    static constexpr const char* GROW = "_Grow";

    /// A walk cycle when "_Stride" is not given, metres.
    static constexpr float DEFAULT_STRIDE = 1.4f;
    /// Seconds an attack's lunge lasts, a fall takes, a hit's white flash and its rock back last.
    static constexpr float LUNGE_SECONDS = 0.35f;
    static constexpr float FALL_SECONDS = 0.45f;
    static constexpr float FLASH_SECONDS = 0.08f;
    static constexpr float HIT_SECONDS = 0.25f;
    /// A dead body starts fading when it has fallen and is gone a second after its death.
    static constexpr float FADE_START = 0.6f;
    static constexpr float FADE_END = 1.0f;
    /// Seconds a barrel's kick takes to come back.
    static constexpr float RECOIL_SECONDS = 0.12f;

    /// How a part is shaded this frame beyond its pose.
    struct Shade {
        /// 1 draws it white (a hit), 0 in its own colour.
        float flash = 0.0f;
        /// Multiplies its colour's alpha (a dead body fading).
        float opacity = 1.0f;
    };

    /// Reads every body's movement since the last frame (game time, so a pause stops the walk)
    /// and forgets bodies gone from the scene. Call once per drawn frame, before World and ShadeOf.
    void BeginFrame(Platform::Scene& scene);
    /// The object's world matrix with its own pose and those of the parts above it.
    Mat4 World(const Platform::SceneObject& object);
    Shade ShadeOf(const Platform::MeshRenderer& renderer);

private:
    struct Motion {
        Vec3 lastPosition{0.0f};
        /// Metres walked, which sets the walk cycle's phase.
        float distance = 0.0f;
        /// Metres per second, eased so one uneven frame does not stop the legs.
        float speed = 0.0f;
        unsigned seenFrame = 0;
    };
    struct Appearance {
        double since = 0.0;
        unsigned seenFrame = 0;
    };
    struct Posed {
        Mat4 world;
        /// Whether this object or one above it is posed; if not, its world is its own.
        bool posed;
    };

    const Platform::Animator* BodyOf(const Platform::SceneObject& object, const Platform::SceneObject*& body) const;
    Mat4 BodyPose(const Platform::Animator& animator) const;
    Mat4 PartPose(const Platform::MeshRenderer& renderer, const Mat4& parentWorld) const;
    float Growth(const Platform::SceneObject& part, float seconds);
    const Posed& PosedOf(const Platform::SceneObject& object);
    float Walking(const Motion& motion) const;

    double now = 0.0;
    unsigned frame = 0;
    std::unordered_map<const Platform::Animator*, Motion> motions;
    std::unordered_map<const Platform::SceneObject*, Posed> cache;
    std::unordered_map<const Platform::SceneObject*, Appearance> appearances;
};

}  // namespace App
