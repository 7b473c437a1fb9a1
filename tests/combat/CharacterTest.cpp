#include <gtest/gtest.h>

#include "combat/Character.h"
#include "combat/FinishTrigger.h"
#include "platform/Collider.h"
#include "platform/Joystick.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;
using Gameplay::Character;

namespace {

constexpr float FRAME = 1.0f / 60.0f;

// A ground slab with its top at y 0, a wall across the way at z 6 and the soldier at the origin
// on the joystick, put together as the level data puts him.
class CharacterTest : public ::testing::Test {
protected:
    CharacterTest() {
        Services::InstallForTests();
        SceneObject* ground = scene.CreateObject("Ground");
        ground->SetPosition({0, -0.5f, 0});
        ground->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
        SceneObject* wall = scene.CreateObject("Wall");
        wall->SetPosition({0, 1, 6.25f});
        wall->AddComponent<BoxCollider>()->SetSize({40, 2, 0.5f});

        stick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        body = scene.CreateObject("Soldier");
        body->SetTag("Player");
        body->SetLayer(9);
        auto* controller = body->AddComponent<CharacterController>();
        controller->SetCenter({0, 0.9f, 0});
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        soldier = body->AddComponent<Character>();
        soldier->SetCharacterController(controller);
        soldier->SetGroundCheckPoint(scene.CreateObject("Ground Check", body));
        soldier->SetSpeed(5.0f);
        soldier->Setup(stick);
    }
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) scene.Tick(FRAME);
    }
    float Heading() const { return body->EulerAngles().y; }

    Scene scene;
    Joystick* stick = nullptr;
    SceneObject* body = nullptr;
    Character* soldier = nullptr;
};

TEST_F(CharacterTest, WalksAtHisSpeedAlongTheStickAndTurnsToItsHeading) {
    stick->SetDirection({1, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(body->Position().x, 5.0f, 0.1f);
    EXPECT_NEAR(body->Position().z, 0.0f, 1e-3f);
    EXPECT_NEAR(Heading(), 90.0f, 0.5f);  // atan2(x, z): +x is 90
    // Half deflection, half speed; toward -x he turns the short way round to 270.
    stick->SetDirection({-0.5f, 0, 0});
    Run(1.0f);
    EXPECT_NEAR(body->Position().x, 2.5f, 0.1f);
    EXPECT_NEAR(Heading(), 270.0f, 0.5f);
    EXPECT_NEAR(body->Position().y, 0.0f, 0.05f);  // on the ground all along
    EXPECT_TRUE(soldier->IsGrounded());
}

TEST_F(CharacterTest, TheTurnIsSmoothAndNeverOvershoots) {
    stick->SetDirection({0, 0, -1});  // about turn: 180 degrees from his start
    scene.Tick(FRAME);
    scene.Tick(FRAME);
    const float early = Heading();
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(early, 179.0f);
    float last = early;
    for (int i = 0; i < 60; ++i) {
        scene.Tick(FRAME);
        EXPECT_GE(Heading(), last - 1e-3f);
        EXPECT_LE(Heading(), 180.0f + 1e-3f);
        last = Heading();
    }
    EXPECT_NEAR(last, 180.0f, 0.5f);
}

// Below a tenth of full deflection he stands: no step, no turn.
TEST_F(CharacterTest, WalksFromATenthOfFullDeflection) {
    struct Case {
        float deflection;
        bool walks;
    };
    for (const Case c : {Case{0.099f, false}, Case{0.1f, true}}) {
        body->SetPosition({0, 0, 0});
        stick->SetDirection({c.deflection, 0, 0});
        Run(0.5f);
        EXPECT_EQ(body->Position().x > 0.1f, c.walks) << c.deflection;
    }
}

TEST_F(CharacterTest, TheWallStopsHim) {
    stick->SetDirection({0, 0, 1});
    Run(3.0f);
    // The wall's near face is at z 6; his capsule has a radius of 0.4.
    EXPECT_LT(body->Position().z, 6.0f - 0.35f);
    EXPECT_GT(body->Position().z, 5.0f);
}

TEST_F(CharacterTest, LockedOrWithoutAJoystickHeStandsStill) {
    soldier->Locked = true;
    stick->SetDirection({1, 0, 0});
    Run(0.5f);
    EXPECT_EQ(body->Position(), Vec3(0.0f));
    soldier->Locked = false;
    soldier->Setup(nullptr);
    Run(0.5f);
    EXPECT_EQ(body->Position(), Vec3(0.0f));
    // A destroyed joystick reads as none (it goes at the end of the frame).
    soldier->Setup(stick);
    scene.Destroy(&stick->Object());
    scene.Tick(FRAME);
    const Vec3 there = body->Position();
    Run(0.5f);
    EXPECT_EQ(body->Position(), there);
}

// Standing in the air he does not fall; the first walking frame brings him down at once, with
// all the speed he gathered.
TEST_F(CharacterTest, FallsOnlyWhileWalking) {
    body->SetPosition({0, 3, 0});
    Run(0.5f);
    EXPECT_FLOAT_EQ(body->Position().y, 3.0f);
    EXPECT_FALSE(soldier->IsGrounded());
    EXPECT_LT(soldier->Velocity().y, -200.0f);  // 9.81 a frame, not scaled by the frame time
    stick->SetDirection({0, 0, 1});
    scene.Tick(FRAME);
    EXPECT_NEAR(body->Position().y, 0.0f, 0.05f);
    Run(0.2f);
    EXPECT_TRUE(soldier->IsGrounded());
    EXPECT_NEAR(body->Position().y, 0.0f, 0.05f);
}

// Trigger volumes (the finish, turret sites) see him walk in; they never stop him.
TEST_F(CharacterTest, WalksIntoTriggerVolumes) {
    SceneObject* finish = scene.CreateObject("Finish");
    finish->SetPosition({0, 0, 3});
    auto* trigger = finish->AddComponent<Gameplay::FinishTrigger>();
    auto* volume = finish->AddComponent<BoxCollider>();
    volume->SetIsTrigger(true);
    volume->SetSize({4, 2, 1});
    volume->SetCenter({0, 1, 0});
    int entries = 0;
    trigger->OnEnter.Add(Delegate<>::FromFunction([&entries] { ++entries; }));
    stick->SetDirection({0, 0, 1});
    Run(1.0f);
    EXPECT_EQ(entries, 1);
    EXPECT_GT(body->Position().z, 4.5f);
}

}  // namespace
