/*
 * Checks a camera rig that follows one scene object at a fixed offset and turns to look at
 * another, by ticking a scene and reading the rig's position and forward direction. The fixture
 * hands each test a rig without targets and a soldier at (5, 0, 5); the tests set the targets
 * themselves. Motion is checked in two ways: damped, over many ticks, and at once, through zero
 * smooth times or SnapToTargets.
 */
#include <gtest/gtest.h>

#include "platform/Camera.h"
#include "platform/FollowCameraRig.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

constexpr float DT = 0.02f;
const Vec3 OFFSET{0.0f, 10.0f, -8.0f};

class FollowCameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        rig = scene.CreateObject("Camera Rig")->AddComponent<FollowCameraRig>();
        rig->SetOffset(OFFSET);
        soldier = scene.CreateObject("Soldier");
        soldier->SetPosition({5.0f, 0.0f, 5.0f});
    }
    // Adds up float time until it reaches `seconds`, so 0.5 s is about 25 ticks; rounding in the
    // sum can shift the count by one, and no check may depend on an exact number of frames.
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += DT) scene.Tick(DT);
    }
    // Both vectors have unit length, so their dot product is 1 when they agree; 1e-4 of tolerance
    // allows about 0.8 degrees. Roll is not checked, and the point must not be the rig's own
    // position, which has no direction.
    void ExpectLooksAt(const Vec3& point) {
        const Vec3 wanted = glm::normalize(point - rig->Object().Position());
        EXPECT_NEAR(glm::dot(rig->Object().Forward(), wanted), 1.0f, 1e-4f);
    }
    Scene scene;
    FollowCameraRig* rig = nullptr;
    SceneObject* soldier = nullptr;
};

TEST_F(FollowCameraRigTest, GlidesToTheOffsetAndLooksAtTheTarget) {
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    scene.Tick(DT);
    // Damped: one frame moves it only part of the way.
    const float firstGap = Math::Distance(rig->Object().Position(), soldier->Position() + OFFSET);
    EXPECT_GT(firstGap, 1.0f);
    Run(3.0f);
    EXPECT_NEAR(Math::Distance(rig->Object().Position(), soldier->Position() + OFFSET), 0.0f, 1e-2f);
    ExpectLooksAt(soldier->Position());
    // The soldier walks on; the rig lags and then catches up.
    soldier->SetPosition({5.0f, 0.0f, 15.0f});
    scene.Tick(DT);
    // The target has just jumped 10 m along z, so a damped rig is still far behind after one tick;
    // an undamped one would show no gap.
    EXPECT_GT(Math::Distance(rig->Object().Position(), soldier->Position() + OFFSET), 1.0f);
    Run(3.0f);
    EXPECT_NEAR(Math::Distance(rig->Object().Position(), soldier->Position() + OFFSET), 0.0f, 1e-2f);
    ExpectLooksAt(soldier->Position());
}

TEST_F(FollowCameraRigTest, StaysWhereItIsWhenTargetsAreClearedOrDestroyed) {
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    Run(1.0f);
    const Vec3 position = rig->Object().Position();
    const Quat rotation = rig->Object().Rotation();
    rig->SetFollowTarget(nullptr);
    rig->SetLookAtTarget(nullptr);
    soldier->SetPosition({50.0f, 0.0f, 50.0f});
    Run(0.5f);
    // Compared exactly: clearing the targets must also end what is left of the damped motion, not
    // just the tracking.
    EXPECT_EQ(rig->Object().Position(), position);
    EXPECT_EQ(rig->Object().Rotation(), rotation);

    // Both targets are set again so that the rig refers to the soldier at the moment it is
    // destroyed.
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    scene.Destroy(soldier);
    Run(0.5f);
    // The getters must answer null once the object is gone; `soldier` itself may not be used from
    // here on.
    EXPECT_EQ(rig->FollowTarget(), nullptr);
    EXPECT_EQ(rig->LookAtTarget(), nullptr);
    const Vec3 left = rig->Object().Position();
    Run(0.5f);
    EXPECT_EQ(rig->Object().Position(), left);
}

TEST_F(FollowCameraRigTest, NoDampingFollowsRigidlyAndSnapJumps) {
    // With no smooth time a single tick has to cover the whole way.
    rig->SetPositionSmoothTime(0.0f);
    rig->SetLookSmoothTime(0.0f);
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    scene.Tick(DT);
    EXPECT_EQ(rig->Object().Position(), soldier->Position() + OFFSET);
    ExpectLooksAt(soldier->Position());

    // Slow damping is put back and no tick follows, so only SnapToTargets can bring the rig into
    // place.
    rig->SetPositionSmoothTime(1.0f);
    rig->SetLookSmoothTime(1.0f);
    soldier->SetPosition({-20.0f, 0.0f, 3.0f});
    rig->SnapToTargets();
    EXPECT_EQ(rig->Object().Position(), soldier->Position() + OFFSET);
    ExpectLooksAt(soldier->Position());
}

// On an upright screen the rig stands and aims further ahead by its lead, at the same angle, so
// the soldier shows lower; a landscape screen has no lead.
TEST_F(FollowCameraRigTest, OnAnUprightScreenTheRigLeadsAtTheSameAngle) {
    Camera* camera = rig->Object().AddComponent<Camera>();
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    // The first value is the look-ahead on a landscape screen, the second on a portrait one, as
    // the aims of 2 and 3 in the table show.
    rig->SetLookAhead(2.0f, 3.0f);
    const Vec3 away(0.0f, 0.0f, 1.0f);  // the offset's ground part, turned round
    struct Case {
        const char* what;
        Vec2 viewport;
        float lead;
        Vec3 position, aim;  // from the soldier
    };
    // The lead is added to position and aim alike. Without it the portrait rig looks from (0, 10,
    // -8) to (0, 0, 3), with a lead of 5 from (0, 10, -3) to (0, 0, 8): both times along (0, -10,
    // 11).
    const Case cases[] = {
        {"landscape, no lead to take", {1280, 720}, 5.0f, OFFSET, away * 2.0f},
        {"portrait without a lead", {720, 1280}, 0.0f, OFFSET, away * 3.0f},
        {"portrait with a lead", {720, 1280}, 5.0f, OFFSET + away * 5.0f, away * 8.0f},
    };
    for (const Case& c : cases) {
        camera->SetViewportSize(c.viewport);
        rig->SetPortraitLead(c.lead);
        rig->SnapToTargets();
        const Vec3 position = rig->Object().Position() - soldier->Position();
        EXPECT_NEAR(Math::Distance(position, c.position), 0.0f, 1e-4f) << c.what;
        ExpectLooksAt(soldier->Position() + c.aim);
        EXPECT_NEAR(Math::Distance(rig->DesiredPosition(), soldier->Position() + c.position), 0.0f, 1e-4f) << c.what;
    }
    // The lead moves the view without turning it: the same angle as without one.
    rig->SetPortraitLead(0.0f);
    rig->SnapToTargets();
    const Vec3 unled = rig->Object().Forward();
    rig->SetPortraitLead(5.0f);
    rig->SnapToTargets();
    EXPECT_NEAR(glm::dot(rig->Object().Forward(), unled), 1.0f, 1e-5f);
}

}  // namespace
