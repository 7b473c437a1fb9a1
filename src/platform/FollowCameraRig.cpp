/*
 * Each LateUpdate moves the object toward its follow target and then turns it toward the look-at
 * target. The move comes first because the aim is taken from where the rig now stands. Between
 * frames, velocity and lookVelocity hold the state of the two springs, and lookPoint holds the
 * damped aim. Setting a target clears the matching velocity, and a snap clears both.
 */
#include "platform/FollowCameraRig.h"
#include "platform/Camera.h"
#include "platform/TypeBuilder.h"

namespace Platform {

void FollowCameraRig::SetFollowTarget(SceneObject* target) {
    follow = Ref<SceneObject>(target);
    // Speed gathered toward the old target would otherwise carry into the glide to the new one.
    velocity = Vec3(0.0f);
}

void FollowCameraRig::SetLookAtTarget(SceneObject* target) {
    lookAt = Ref<SceneObject>(target);
    lookVelocity = Vec3(0.0f);
    // Start aiming from where the rig looks now, at the target's distance, so a new target
    // makes it turn rather than jump.
    if (target) {
        // From (0, 12, -9) to a target at the origin this is 15, so the look point starts 15 m
        // along the current forward.
        const float distance = Math::Distance(Object().Position(), target->Position());
        lookPoint = Object().Position() + Object().Forward() * distance;
    }
}

// Without a Camera on the same object, or with a square screen, the rig counts as landscape.
bool FollowCameraRig::Portrait() const {
    const Camera* camera = Object().GetComponent<Camera>();
    return camera && camera->Aspect() < 1.0f;
}

Vec3 FollowCameraRig::Away() const {
    // The default offset (0, 12, -9) gives (0, 0, 9), scaled to (0, 0, 1). An offset straight
    // above has no horizontal part, so the result is zero and the leads drop out instead of
    // dividing by zero.
    const Vec3 away(-offset.x, 0.0f, -offset.z);
    const float length = glm::length(away);
    return length > 1e-4f ? away / length : Vec3(0.0f);
}

Vec3 FollowCameraRig::DesiredPosition() const {
    const SceneObject* target = follow.Get();
    if (!target) return Object().Position();
    return target->Position() + offset + Away() * (Portrait() ? portraitLead : 0.0f);
}

Vec3 FollowCameraRig::Aim(const SceneObject& target) const {
    const bool portrait = Portrait();
    // DesiredPosition adds the same portraitLead, so when both targets are one object, place and
    // aim shift together and the viewing angle stays.
    const float ahead = portrait ? portraitLookAhead + portraitLead : lookAhead;
    return target.Position() + lookOffset + Away() * ahead;
}

void FollowCameraRig::SnapToTargets() {
    // Must precede the rotation below, which is worked out from the new position.
    if (follow) Object().SetPosition(DesiredPosition());
    velocity = Vec3(0.0f);
    lookVelocity = Vec3(0.0f);
    if (const SceneObject* target = lookAt.Get()) {
        lookPoint = Aim(*target);
        Object().SetRotation(Math::LookRotation(lookPoint - Object().Position()));
    }
}

void FollowCameraRig::LateUpdate() {
    const float dt = DeltaTime();
    FollowStep(dt);
    LookStep(dt);
}

void FollowCameraRig::FollowStep(float dt) {
    if (!follow) return;
    const Vec3 desired = DesiredPosition();
    if (positionSmoothTime <= 0.0f) {
        Object().SetPosition(desired);
        return;
    }
    Object().SetPosition(Math::SmoothDamp(Object().Position(), desired, velocity, positionSmoothTime, dt));
}

void FollowCameraRig::LookStep(float dt) {
    const SceneObject* target = lookAt.Get();
    if (!target) return;
    const Vec3 aim = Aim(*target);
    // The point is damped, not the rotation, so lookPoint keeps moving even in a frame that leaves
    // the rotation alone.
    lookPoint = lookSmoothTime <= 0.0f ? aim : Math::SmoothDamp(lookPoint, aim, lookVelocity, lookSmoothTime, dt);
    const Vec3 direction = lookPoint - Object().Position();
    // Standing on the look point gives no direction: keep the last aim.
    if (glm::length(direction) > 1e-4f) Object().SetRotation(Math::LookRotation(direction));
}

void FollowCameraRig::Start() {
    if (snapOnStart) SnapToTargets();
}

void FollowCameraRig::Describe(TypeBuilder<FollowCameraRig>& t) {
    t.Field("followTarget", &FollowCameraRig::follow);
    t.Field("lookAtTarget", &FollowCameraRig::lookAt);
    t.Field("offset", &FollowCameraRig::offset);
    t.Field("lookAhead", &FollowCameraRig::lookAhead);
    t.Field("portraitLookAhead", &FollowCameraRig::portraitLookAhead);
    t.Field("portraitLead", &FollowCameraRig::portraitLead);
    t.Field("positionSmoothTime", &FollowCameraRig::positionSmoothTime);
    t.Field("lookSmoothTime", &FollowCameraRig::lookSmoothTime);
    t.Field("snapOnStart", &FollowCameraRig::snapOnStart);
    t.Limit([](const FollowCameraRig& r, DataIssues& issues) {
        // Written as a negated comparison so that a NaN fails as well as a negative number.
        if (!(r.positionSmoothTime >= 0.0f)) issues.Fail("/positionSmoothTime", "zero or more seconds are expected");
        if (!(r.lookSmoothTime >= 0.0f)) issues.Fail("/lookSmoothTime", "zero or more seconds are expected");
    });
}

}  // namespace Platform
