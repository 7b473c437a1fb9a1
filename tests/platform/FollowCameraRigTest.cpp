#include <gtest/gtest.h>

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
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds; t += DT) scene.Tick(DT);
    }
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
    EXPECT_EQ(rig->Object().Position(), position);
    EXPECT_EQ(rig->Object().Rotation(), rotation);

    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    scene.Destroy(soldier);
    Run(0.5f);
    EXPECT_EQ(rig->FollowTarget(), nullptr);
    EXPECT_EQ(rig->LookAtTarget(), nullptr);
    const Vec3 left = rig->Object().Position();
    Run(0.5f);
    EXPECT_EQ(rig->Object().Position(), left);
}

TEST_F(FollowCameraRigTest, NoDampingFollowsRigidlyAndSnapJumps) {
    rig->SetPositionSmoothTime(0.0f);
    rig->SetLookSmoothTime(0.0f);
    rig->SetFollowTarget(soldier);
    rig->SetLookAtTarget(soldier);
    scene.Tick(DT);
    EXPECT_EQ(rig->Object().Position(), soldier->Position() + OFFSET);
    ExpectLooksAt(soldier->Position());

    rig->SetPositionSmoothTime(1.0f);
    rig->SetLookSmoothTime(1.0f);
    soldier->SetPosition({-20.0f, 0.0f, 3.0f});
    rig->SnapToTargets();
    EXPECT_EQ(rig->Object().Position(), soldier->Position() + OFFSET);
    ExpectLooksAt(soldier->Position());
}

}  // namespace
