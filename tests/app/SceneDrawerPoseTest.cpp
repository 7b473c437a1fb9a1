// The drawer's poses of animated bodies: parts swing, bob, lunge and fall by their materials'
// pose floats as the game sets the animator's parameters.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/frontend/SceneDrawer.h"
#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/Services.h"

using namespace App;
using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

class SceneDrawerPoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::InstallForTests();
        body = scene.CreateObject("Body");
        animator = body->AddComponent<Animator>();
        SceneObject* armObject = scene.CreateObject("Arm", body);
        armObject->SetLocalPosition({0.5f, 1.5f, 0.0f});
        arm = armObject->AddComponent<MeshRenderer>();
        Material m;
        m.SetFloat(SceneDrawer::POSE_SWING, 30.0f);
        m.SetFloat(SceneDrawer::POSE_STEP_RATE, 1.0f);
        m.SetFloat(SceneDrawer::POSE_SWING_PHASE, 0.25f);  // a quarter step: the swing's peak at t = 0
        m.SetFloat(SceneDrawer::POSE_LUNGE, -80.0f);
        m.SetFloat(SceneDrawer::POSE_FALL, 90.0f);
        arm->SetMaterial(m);
        plain = scene.CreateObject("Torso", body)->AddComponent<MeshRenderer>();
    }
    // Where the tip of the arm (a metre down its own y) lands in the body's space.
    Vec3 ArmTip(double time) const {
        const Mat4 world = arm->Object().LocalToWorld() * SceneDrawer::PartPose(*arm, time);
        return Vec3(world * Vec4(0.0f, -1.0f, 0.0f, 1.0f));
    }
    Scene scene;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    MeshRenderer* arm = nullptr;
    MeshRenderer* plain = nullptr;
};

bool IsIdentity(const Mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (std::abs(m[c][r] - (c == r ? 1.0f : 0.0f)) > 1e-5f) return false;
    return true;
}

}  // namespace

TEST_F(SceneDrawerPoseTest, APartStandsStillWithoutMovementWithoutPoseFloatsOrWithoutAnAnimator) {
    EXPECT_TRUE(IsIdentity(SceneDrawer::PartPose(*arm, 0.0)));   // "Movement" never set
    animator->SetBool("Movement", true);
    EXPECT_TRUE(IsIdentity(SceneDrawer::PartPose(*plain, 0.0)));  // no pose floats
    MeshRenderer* loose = scene.CreateObject("Loose")->AddComponent<MeshRenderer>();
    loose->SetMaterial(arm->GetMaterial());
    EXPECT_TRUE(IsIdentity(SceneDrawer::PartPose(*loose, 0.0)));  // no animator above it
}

TEST_F(SceneDrawerPoseTest, WalkingSwingsTheArmBothWaysAcrossAStep) {
    animator->SetBool("Movement", true);
    const Vec3 back = ArmTip(0.0), forward = ArmTip(0.5);
    // +30 degrees about x carries the tip back (-z), -30 forward (+z), by sin(30) of a metre.
    EXPECT_NEAR(back.z - arm->Object().Position().z, -0.5f, 1e-4f);
    EXPECT_NEAR(forward.z - arm->Object().Position().z, 0.5f, 1e-4f);
    EXPECT_NEAR(forward.y, back.y, 1e-4f);
}

TEST_F(SceneDrawerPoseTest, AnAttackLungesForAMomentThenTheArmComesBack) {
    for (int i = 0; i < 6; ++i) scene.Tick(FRAME);
    const double fired = scene.GetTime().time;
    animator->SetTrigger("Attack");
    const Vec3 mid = ArmTip(fired + SceneDrawer::LUNGE_SECONDS / 2);
    // -80 degrees at the peak swings the tip forward (+z), well out in front.
    EXPECT_GT(mid.z - arm->Object().Position().z, 0.9f);
    EXPECT_TRUE(IsIdentity(SceneDrawer::PartPose(*arm, fired + SceneDrawer::LUNGE_SECONDS + 0.01)));
}

TEST_F(SceneDrawerPoseTest, ADeadBodyTipsOverAboutItsFeetAndStaysDown) {
    for (int i = 0; i < 6; ++i) scene.Tick(FRAME);
    const double died = scene.GetTime().time;
    animator->SetBool("Movement", true);  // a death stops every other pose
    animator->SetTrigger("Death");
    const Mat4 before = SceneDrawer::PartPose(*arm, died);
    EXPECT_TRUE(IsIdentity(before));
    for (double later : {died + SceneDrawer::FALL_SECONDS, died + 5.0}) {
        const Mat4 world = arm->Object().LocalToWorld() * SceneDrawer::PartPose(*arm, later);
        const Vec3 shoulder = Vec3(world * Vec4(0.0f, 0.0f, 0.0f, 1.0f));
        // The shoulder, 1.5 m up, lies on the ground 1.5 m ahead (+z): 90 degrees about the feet.
        EXPECT_NEAR(shoulder.y, 0.0f, 1e-4f);
        EXPECT_NEAR(shoulder.z, 1.5f, 1e-4f);
        EXPECT_NEAR(shoulder.x, 0.5f, 1e-4f);
    }
}
