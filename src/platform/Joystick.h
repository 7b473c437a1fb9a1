#pragma once
// The floating on-screen joystick. A press the screen widgets did not take puts the stick's
// centre under the finger; dragging deflects it by offset / radius, at most 1; letting go
// brings it back to rest. Screen right is the world's +x and screen up its +z (the camera
// rig looks along +z). The keys (WASD, arrows) are the same stick and count while no finger
// holds it. The renderer draws the ring at Centre() with Radius() and the knob at KnobPosition().
#include "platform/Component.h"
#include "platform/PointerHandler.h"

namespace Platform {

class Joystick : public Component, public PointerHandler {
public:
    /// Deflection as a ground-plane vector (x right, z forward, y 0); length 0 at rest to 1.
    Vec3 Direction() const { return direction; }
    /// Sets the deflection directly (tests and scripted players); clamped to length 1.
    /// It holds until the next pointer or key input.
    void SetDirection(const Vec3& value);

    /// Key deflection, x right and y up (forward), each -1..1, clamped to length 1; used while
    /// no pointer holds the stick.
    void SetKeyDeflection(const Vec2& value);
    const Vec2& KeyDeflection() const { return keyDeflection; }

    /// Pixels of drag for full deflection; ignored unless positive.
    float Radius() const { return radius; }
    void SetRadius(float pixels) {
        if (pixels > 0.0f) radius = pixels;
    }
    /// True while a pointer holds the stick.
    bool IsHeld() const { return held; }
    /// Where the press put the centre, pixels (y down).
    const Vec2& Centre() const { return centre; }
    /// Where the knob is drawn, pixels (y down): the pointer, kept within the radius.
    const Vec2& KnobPosition() const { return knob; }

    // Pointer input (pixels, y down), routed by UiInput as its fallback.
    void OnPointerDown(const Vec2& position) override;
    void OnPointerMove(const Vec2& position) override;
    void OnPointerUp(const Vec2& position) override;

    /// Screen deflection of a drag from `centre` to `pointer` (pixels, y down) for a stick of
    /// `radius` pixels: x right, y up, length at most 1; zero for a radius that is not positive.
    static Vec2 Deflection(const Vec2& centre, const Vec2& pointer, float radius);
    /// Knob position (pixels) for a drag from `centre` to `pointer`: within `radius` of the centre.
    static Vec2 Knob(const Vec2& centre, const Vec2& pointer, float radius);
    /// Key deflection of the held direction keys (WASD or arrows): x right, y up, length 0 or 1.
    static Vec2 KeysToDeflection(bool left, bool right, bool up, bool down);
    /// A screen deflection (x right, y up) as a ground-plane vector (x right, z forward).
    static Vec3 ToGround(const Vec2& deflection) { return {deflection.x, 0.0f, deflection.y}; }

protected:
    void OnDisable() override;

private:
    void Release();

    Vec3 direction{0.0f};
    Vec2 keyDeflection{0.0f};
    float radius = 120.0f;
    bool held = false;
    Vec2 centre{0.0f};
    Vec2 knob{0.0f};
};

}  // namespace Platform
