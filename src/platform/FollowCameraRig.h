#pragma once
// The follow camera rig: keeps its object at a fixed world-space offset from the follow
// target (above and behind, so the stick's up stays the world's forward) and turns it toward
// the look-at target. Both glide with a critically damped spring after the frame's movement
// (LateUpdate). With a target cleared, or destroyed, the rig stays as it is. It may aim a little
// ahead of the look-at target (away from the camera, along the ground), more on an upright
// screen, so that the target sits below the middle and the side it faces shows. On an upright
// screen the whole rig may also lead: it stands and aims that much further ahead, keeping its
// angle, so the target sits in the lower third and more of the way ahead shows.
#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

class FollowCameraRig : public Component {
public:
    /// The object the rig follows; null stops following (the rig stays where it is).
    void SetFollowTarget(SceneObject* target);
    /// The object the rig looks at; null stops turning.
    void SetLookAtTarget(SceneObject* target);
    SceneObject* FollowTarget() const { return follow.Get(); }
    SceneObject* LookAtTarget() const { return lookAt.Get(); }

    /// World-space offset from the follow target, metres (y above, negative z behind).
    const Vec3& Offset() const { return offset; }
    void SetOffset(const Vec3& value) { offset = value; }
    /// World-space offset of the point the rig aims at from the look-at target, metres (0: the
    /// target itself); below a rising target, it shows the target high on the screen.
    const Vec3& LookOffset() const { return lookOffset; }
    void SetLookOffset(const Vec3& value) { lookOffset = value; }
    /// How far ahead of the look-at target the rig aims, metres along the ground away from the
    /// camera: on a landscape screen and on a portrait one (the rig's own Camera tells which).
    float LookAhead() const { return lookAhead; }
    float PortraitLookAhead() const { return portraitLookAhead; }
    void SetLookAhead(float landscape, float portrait) {
        lookAhead = landscape;
        portraitLookAhead = portrait;
    }
    /// How far ahead of the follow target the rig stands and aims on a portrait screen, metres
    /// along the ground away from the camera (0 on a landscape one).
    float PortraitLead() const { return portraitLead; }
    void SetPortraitLead(float metres) { portraitLead = metres; }
    /// Seconds the position takes to catch up, roughly; 0 follows rigidly.
    float PositionSmoothTime() const { return positionSmoothTime; }
    void SetPositionSmoothTime(float seconds) { positionSmoothTime = seconds > 0.0f ? seconds : 0.0f; }
    /// Seconds the aim takes to catch up, roughly; 0 aims rigidly.
    float LookSmoothTime() const { return lookSmoothTime; }
    void SetLookSmoothTime(float seconds) { lookSmoothTime = seconds > 0.0f ? seconds : 0.0f; }

    /// The world point the rig is heading for, metres; its own position without a follow target.
    Vec3 DesiredPosition() const;
    /// Jumps to the resting place and aim at once (after a cut, a level load).
    void SnapToTargets();
    /// Snaps to the targets in the first frame, so a rig placed in a scene starts at rest.
    bool SnapOnStart() const { return snapOnStart; }
    void SetSnapOnStart(bool value) { snapOnStart = value; }

    /// Authored fields: followTarget, lookAtTarget, offset, lookAhead, portraitLookAhead,
    /// portraitLead, positionSmoothTime, lookSmoothTime, snapOnStart.
    static void Describe(TypeBuilder<FollowCameraRig>& t);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void FollowStep(float dt);
    void LookStep(float dt);
    /// The point the rig aims for: the look-at target with its offsets.
    Vec3 Aim(const SceneObject& target) const;
    /// The rig's own Camera shows an upright screen.
    bool Portrait() const;
    /// Along the ground, away from the camera: the offset's horizontal part turned round, unit length.
    Vec3 Away() const;

    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    Vec3 offset{0.0f, 12.0f, -9.0f};
    Vec3 lookOffset{0.0f};
    float lookAhead = 0.0f;
    float portraitLookAhead = 0.0f;
    float portraitLead = 0.0f;
    float positionSmoothTime = 0.25f;
    float lookSmoothTime = 0.15f;
    bool snapOnStart = false;  // authored: a rig placed in a scene starts at rest on its targets
    Vec3 velocity{0.0f};
    Vec3 lookPoint{0.0f};   // the damped point the rig aims at
    Vec3 lookVelocity{0.0f};
};

}  // namespace Platform
