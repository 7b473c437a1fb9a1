#pragma once
// A perspective camera looking along its object's +z with its object's up as up. The view
// and projection matrices are ready for GL (clip space with z in -1..1); the world's
// left-handedness is taken care of here, once. Screen points are pixels, origin at the
// top-left corner, y down, in a viewport whose size the front end sets.
#include <cstdint>

#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// A point projected onto the screen.
struct ScreenPoint {
    Vec2 position{0.0f};       ///< pixels, y down
    float depth = 0.0f;        ///< metres in front of the camera along its forward axis
    bool behindCamera = false; ///< the point lies behind the camera (depth <= 0); position is mirrored then
};

/// A half-line in the world.
struct Ray {
    Vec3 origin{0.0f};     ///< metres
    Vec3 direction{0.0f};  ///< unit length
};

class Camera : public Component {
public:
    /// The wide screen the authored angle is framed for, and the narrowest landscape that keeps its width.
    static constexpr float WIDE_ASPECT = 16.0f / 9.0f;
    static constexpr float TABLET_ASPECT = 4.0f / 3.0f;
    /// Field of view in degrees across the short side of the viewport (the height in landscape,
    /// the width in portrait, so a phone held upright sees as wide as one held sideways); between
    /// 4:3 and 16:9 the view keeps the width a 16:9 screen sees. Ignored outside (0, 180).
    float FieldOfView() const { return fieldOfView; }
    /// Vertical field of view in degrees that the projection uses for the current viewport.
    float VerticalFieldOfView() const;
    void SetFieldOfView(float degrees);
    /// Near and far clipping distances in metres; ignored unless 0 < near < far.
    float NearClip() const { return nearClip; }
    float FarClip() const { return farClip; }
    void SetClipPlanes(float nearMetres, float farMetres);
    /// Size of the drawing area in pixels; ignored unless both sides are positive.
    const Vec2& ViewportSize() const { return viewportSize; }
    void SetViewportSize(const Vec2& pixels);
    /// Width over height of the viewport.
    float Aspect() const { return viewportSize.x / viewportSize.y; }

    /// World to camera space: the camera at the origin looking along +z, +x right, +y up.
    Mat4 ViewMatrix() const;
    /// Camera space to GL clip space.
    Mat4 ProjectionMatrix() const;
    /// Projection times view.
    /// Projection times view; kept until the camera moves or its settings change, since every
    /// world-anchored item asks for it every frame.
    Mat4 ViewProjectionMatrix() const;

    /// Where a world point (metres) lands on the screen.
    ScreenPoint WorldToScreenPoint(const Vec3& world) const;
    /// The ray from the near plane through a screen point (pixels, y down).
    Ray ScreenPointToRay(const Vec2& pixels) const;

    /// The active camera tagged "MainCamera", else the first active camera; null when none.
    static Camera* Main(const Scene& scene);

    /// Authored fields: fieldOfView, nearClip, farClip.
    static void Describe(TypeBuilder<Camera>& t);

private:
    float fieldOfView = 60.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Vec2 viewportSize{1280.0f, 720.0f};
    // The last ViewProjectionMatrix and what it was made from.
    struct ViewProjectionCache {
        bool valid = false;
        std::uint64_t transformStamp = 0;
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f;
        Vec2 viewportSize{0.0f};
        Mat4 matrix{1.0f};
    };
    mutable ViewProjectionCache cached;
};

}  // namespace Platform
