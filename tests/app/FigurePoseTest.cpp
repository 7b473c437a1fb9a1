// The figures' poses: legs that keep their feet planted while the body walks, arms that swing,
// aim and cheer, a barrel's kick, a hit's flash and rock, a death's fall and fade.
#include "app/frontend/FigurePose.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/Animator.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace App;
using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float HIP = 0.8f;
constexpr float STRIDE = 1.6f;

class FigurePoseTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::InstallForTests();
        body = scene.CreateObject("Body");
        animator = body->AddComponent<Animator>();
        leg = Part("Leg", body, {0.2f, HIP, 0.0f}, {{FigurePoser::LEG, 1.0f}, {FigurePoser::STRIDE, STRIDE}});
        arm = Part("Arm", body, {0.5f, 1.5f, 0.0f},
                   {{FigurePoser::SWING, 30.0f}, {FigurePoser::STRIDE, STRIDE}, {FigurePoser::AIM, -80.0f},
                    {FigurePoser::CHEER, -150.0f}, {FigurePoser::LUNGE, -70.0f}});
        hand = scene.CreateObject("Hand", arm);
        hand->SetLocalPosition({0.0f, -0.6f, 0.0f});
    }
    SceneObject* Part(const char* name, SceneObject* parent, const Vec3& at,
                      std::initializer_list<std::pair<const char*, float>> floats) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetLocalPosition(at);
        Material m;
        for (const auto& [key, value] : floats) m.SetFloat(key, value);
        o->AddComponent<MeshRenderer>()->SetMaterial(m);
        return o;
    }
    // One frame: the body moved by `step` metres forward, then drawn.
    void Frame(float step = 0.0f) {
        body->SetPosition(body->Position() + Vec3(0.0f, 0.0f, step));
        scene.Tick(FRAME);
        poser.BeginFrame(scene);
    }
    Vec3 At(const SceneObject& o, const Vec3& local) { return Vec3(poser.World(o) * Vec4(local, 1.0f)); }
    Vec3 Foot() { return At(*leg, {0.0f, -HIP, 0.0f}); }
    Vec3 ArmTip() { return At(*arm, {0.0f, -1.0f, 0.0f}); }
    const MeshRenderer& Renderer(SceneObject* o) { return *o->GetComponent<MeshRenderer>(); }

    Scene scene;
    FigurePoser poser;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
    SceneObject *leg = nullptr, *arm = nullptr, *hand = nullptr;
};

}  // namespace

TEST_F(FigurePoseTest, AStandingFigureIsNotPosed) {
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_NEAR(glm::distance(Foot(), body->Position() + Vec3(0.2f, 0.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(ArmTip(), Vec3(0.5f, 0.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(poser.ShadeOf(Renderer(leg)).flash, 0.0f);
    EXPECT_EQ(poser.ShadeOf(Renderer(leg)).opacity, 1.0f);
}

// Through each stance the planted foot moves by less than a tenth of what the body walks, at a
// slow, an enemy's and the soldier's speed.
TEST_F(FigurePoseTest, APlantedFootSlidesByLessThanATenthOfTheWalk) {
    for (const float speed : {1.2f, 3.4f, 5.0f}) {
        // Up to speed first, so the measured speed has settled.
        for (int i = 0; i < 30; ++i) Frame(speed * FRAME);
        const float walked = speed * FRAME;
        float worstSlide = 0.0f;
        int stanceFrames = 0;
        Vec3 last = Foot();
        bool wasPlanted = false;
        for (int i = 0; i < 240; ++i) {
            Frame(walked);
            const Vec3 foot = Foot();
            // Planted: on the leg's circle about the hip, not lifted. Else it is swinging ahead.
            const Vec3 hip = At(*leg, Vec3(0.0f));
            const float reach = foot.z - hip.z;
            const bool planted = foot.y < HIP - std::sqrt(HIP * HIP - reach * reach) + 1e-4f;
            if (planted && wasPlanted) {
                worstSlide = std::max(worstSlide, std::abs(foot.z - last.z));
                ++stanceFrames;
            }
            last = foot;
            wasPlanted = planted;
        }
        EXPECT_GT(stanceFrames, 80) << speed;
        EXPECT_LT(worstSlide, 0.1f * walked) << "speed " << speed;
    }
}

TEST_F(FigurePoseTest, WalkingSwingsTheArmBothWaysAndItsChildrenFollow) {
    float back = 0.0f, ahead = 0.0f;
    for (int i = 0; i < 120; ++i) {
        Frame(3.5f * FRAME);
        const float z = ArmTip().z - arm->Position().z;
        back = std::min(back, z);
        ahead = std::max(ahead, z);
        // The hand rides on the arm: 0.6 of the way to its tip, wherever it swings.
        const Vec3 shoulder = At(*arm, Vec3(0.0f));
        EXPECT_NEAR(glm::distance(At(*hand, Vec3(0.0f)), shoulder + 0.6f * (ArmTip() - shoulder)), 0.0f, 1e-4f);
    }
    EXPECT_NEAR(back, -0.5f, 0.03f);  // sin 30 of a metre
    EXPECT_NEAR(ahead, 0.5f, 0.03f);
}

TEST_F(FigurePoseTest, AimRaisesTheArmWhileTheBoolIsOnAndCheerOnlyWhileStanding) {
    Frame();
    animator->SetBool("Attack", true);
    Frame();
    EXPECT_GT(ArmTip().z - arm->Position().z, 0.95f);  // -80 degrees: nearly straight ahead
    animator->SetBool("Attack", false);
    animator->SetBool("Victory", true);
    Frame();
    EXPECT_GT(ArmTip().y, arm->Position().y);  // up over the head
    for (int i = 0; i < 60; ++i) Frame(4.0f * FRAME);
    EXPECT_LT(ArmTip().y, arm->Position().y);  // walking off: the arm comes down to swing
}

TEST_F(FigurePoseTest, AnAttackLungesForAMomentThenTheArmComesBack) {
    Frame();
    animator->SetTrigger("Attack");
    const double fired = scene.GetTime().time;
    while (scene.GetTime().time < fired + FigurePoser::LUNGE_SECONDS / 2) Frame();
    EXPECT_GT(ArmTip().z - arm->Position().z, 0.8f);
    while (scene.GetTime().time < fired + FigurePoser::LUNGE_SECONDS + 0.02) Frame();
    EXPECT_NEAR(ArmTip().z - arm->Position().z, 0.0f, 1e-4f);
}

TEST_F(FigurePoseTest, AHitFlashesWhiteBrieflyAndRocksTheBodyBack) {
    Frame();
    animator->SetTrigger("ReactionHit");
    const double hit = scene.GetTime().time;
    Frame();
    EXPECT_EQ(poser.ShadeOf(Renderer(arm)).flash, 1.0f);
    while (scene.GetTime().time < hit + FigurePoser::HIT_SECONDS / 2) Frame();
    EXPECT_LT(At(*arm, Vec3(0.0f)).z, -0.1f);  // the shoulder goes back
    EXPECT_EQ(poser.ShadeOf(Renderer(arm)).flash, 0.0f);  // the flash is over well before
    while (scene.GetTime().time < hit + FigurePoser::HIT_SECONDS + 0.02) Frame();
    EXPECT_NEAR(At(*arm, Vec3(0.0f)).z, 0.0f, 1e-4f);
}

TEST_F(FigurePoseTest, ADeadBodyFallsAboutItsFeetThenFadesOutWithinASecond) {
    Frame();
    animator->SetTrigger("Death");
    const double died = scene.GetTime().time;
    while (scene.GetTime().time < died + FigurePoser::FALL_SECONDS + 0.02) Frame();
    // The shoulder, 1.5 m up, lies on the ground 1.5 m ahead.
    const Vec3 shoulder = At(*arm, Vec3(0.0f));
    EXPECT_NEAR(shoulder.y, 0.0f, 1e-3f);
    EXPECT_NEAR(shoulder.z, 1.5f, 1e-3f);
    EXPECT_EQ(poser.ShadeOf(Renderer(arm)).opacity, 1.0f);
    while (scene.GetTime().time < died + 0.8) Frame();
    const float fading = poser.ShadeOf(Renderer(arm)).opacity;
    EXPECT_GT(fading, 0.0f);
    EXPECT_LT(fading, 1.0f);
    while (scene.GetTime().time < died + 1.0 + FRAME) Frame();
    EXPECT_EQ(poser.ShadeOf(Renderer(arm)).opacity, 0.0f);
}

TEST_F(FigurePoseTest, ABarrelKicksBackWhenItsFlashFiresEvenWithoutABody) {
    SceneObject* head = scene.CreateObject("Turret Head");
    SceneObject* barrel = Part("Barrel", head, {0.0f, 0.0f, 0.4f}, {{FigurePoser::RECOIL, 0.15f}});
    SceneObject* muzzle = scene.CreateObject("Muzzle", head);
    auto* flash = muzzle->AddComponent<ParticleEffect>();
    flash->SetPlayOnAwake(false);
    flash->SetDuration(0.05f);
    flash->SetStartLifetime(0.08f);
    flash->Stop();  // it played on being added
    Frame();
    EXPECT_NEAR(At(*barrel, Vec3(0.0f)).z, 0.4f, 1e-5f);
    flash->Play();
    Frame();
    const float kicked = At(*barrel, Vec3(0.0f)).z;
    EXPECT_LT(kicked, 0.34f);
    for (int i = 0; i < 12; ++i) Frame();
    EXPECT_NEAR(At(*barrel, Vec3(0.0f)).z, 0.4f, 1e-5f);
}

TEST_F(FigurePoseTest, APausedGameFreezesTheWalk) {
    for (int i = 0; i < 20; ++i) Frame(3.5f * FRAME);
    const Vec3 foot = Foot();
    scene.SetTimeScale(0.0f);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(glm::distance(Foot(), foot), 0.0f, 1e-5f);
}

TEST_F(FigurePoseTest, APartGrowsInEachTimeItComesIntoView) {
    SceneObject* turret = Part("Turret Stand", nullptr, {3.0f, 0.4f, 0.0f}, {{FigurePoser::GROW, 0.4f}});
    auto size = [&] { return glm::length(Vec3(poser.World(*turret)[0])); };
    for (int round = 0; round < 2; ++round) {
        Frame();
        EXPECT_LT(size(), 0.2f) << round;  // just shown: small
        const double shown = scene.GetTime().time;
        float largest = 0.0f;
        while (scene.GetTime().time < shown + 0.45) {
            Frame();
            largest = std::max(largest, size());
        }
        EXPECT_GT(largest, 1.02f) << round;  // a little overshoot
        EXPECT_NEAR(size(), 1.0f, 1e-4f) << round;
        // Not drawn for two frames (a hidden model): it grows in again when it is back.
        Frame();
        Frame();
    }
}
