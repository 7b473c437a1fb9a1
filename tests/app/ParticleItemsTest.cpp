/*
 * Checks how a playing effect's clock turns into the items to draw. The fixture starts one effect
 * at scene time 1 s, steps the scene to chosen moments and asks AppendParticleItems what is
 * visible then. Scene time only runs forward, so each test must list its moments in rising order.
 */
#include "app/frontend/ParticleItems.h"

#include <gtest/gtest.h>

#include "app/frontend/SceneDrawer.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace App;
using namespace Platform;

namespace {
// One effect, played at 1 s: delay 0.5 s, cycles of 1 s, particles living 0.8 s.
class ParticleItemsTest : public ::testing::Test {
protected:
    void SetUp() override { Services::InstallForTests(); }
    // Returns an effect whose Play came at exactly 1 s, so with the 0.5 s delay the first
    // particles are due at 1.5 s. The tests' times all count from there.
    ParticleEffect* Make(ParticleLook look, bool looping) {
        SceneObject* o = scene.CreateObject("Effect");
        o->SetPosition({2, 0, 3});
        o->SetLocalScale({1, 2, 1});
        // Inactive while it is set up, so that the effect wakes with play-on-awake already off and
        // does not start before Play.
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEffect>();
        e->SetPlayOnAwake(false);
        e->SetLook(look);
        e->SetLooping(looping);
        e->SetColor({0.2f, 0.9f, 1.0f, 1.0f});
        e->SetStartDelay(0.5f);
        e->SetDuration(1.0f);
        e->SetStartLifetime(0.8f);
        o->SetActive(true);
        RunTo(1.0);
        e->Play();
        return e;
    }
    // The step is 1/16 s, exact in binary, so moments that are multiples of it are hit without
    // drift. A time already reached ticks nothing, which lets a test ask twice about the same
    // frame.
    void RunTo(double seconds) {
        while (scene.GetTime().time + 1e-9 < seconds) scene.Tick(0.0625f);
    }
    std::vector<ParticleItem> ItemsAt(double seconds, const ParticleEffect& e) {
        RunTo(seconds);
        std::vector<ParticleItem> out;
        AppendParticleItems(e, out);
        return out;
    }
    Scene scene;
};

struct Moment {
    double time;
    std::size_t items;
    float progress;  // of the newest item
};
}  // namespace

TEST_F(ParticleItemsTest, AOneShotBurstGoesOffAfterItsDelayAndLivesItsLifetime) {
    const ParticleEffect* e = Make(ParticleLook::Burst, false);
    // Progress is age over lifetime: at 1.875 s the burst is 0.375 s old, and 0.375 / 0.8 =
    // 0.46875.
    const Moment moments[] = {
        {1.0, 0, 0}, {1.25, 0, 0},       // waiting out the start delay
        {1.5, 1, 0.0f}, {1.875, 1, 0.46875f},  // the burst, 0.375 s into its 0.8 s life
        {2.5, 0, 0}, {3.5, 0, 0},        // lived out, though the one-shot still plays its cycle
    };
    for (const Moment& m : moments) {
        const auto items = ItemsAt(m.time, *e);
        ASSERT_EQ(items.size(), m.items) << m.time;
        if (m.items == 0) continue;
        EXPECT_NEAR(items[0].progress, m.progress, 1e-4f) << m.time;
        EXPECT_EQ(items[0].kind, ParticleKind::Burst);
        EXPECT_EQ(items[0].position, Vec3(2, 0, 3));
        EXPECT_EQ(items[0].color, (Color{0.2f, 0.9f, 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(items[0].size, BURST_SIZE * 2.0f);  // the largest axis of the scale
    }
}

TEST_F(ParticleItemsTest, ALoopingRingGoesOffEveryCycleUntilStopped) {
    ParticleEffect* e = Make(ParticleLook::Ring, true);
    // Rings start at 1.5, 2.5, 3.5 and 4.5 s. At 4.75 s the newest is 0.25 s old, so 0.25 / 0.8 =
    // 0.3125.
    const Moment moments[] = {
        {1.25, 0, 0}, {1.75, 1, 0.3125f}, {2.375, 0, 0},  // first ring at 1.5, gone by 2.3
        {2.5, 1, 0.0f}, {4.75, 1, 0.3125f},               // a new ring every second
    };
    for (const Moment& m : moments) {
        const auto items = ItemsAt(m.time, *e);
        ASSERT_EQ(items.size(), m.items) << m.time;
        if (m.items == 0) continue;
        EXPECT_NEAR(items[0].progress, m.progress, 1e-4f) << m.time;
        EXPECT_EQ(items[0].kind, ParticleKind::Ring);
    }
    // No tick passes between Stop and the check, so the ring still in mid-life must vanish at once
    // rather than live out.
    e->Stop();
    EXPECT_TRUE(ItemsAt(4.75, *e).empty());
}

TEST_F(ParticleItemsTest, CyclesShorterThanTheLifetimeOverlapAndSparkDifferently) {
    ParticleEffect* e = Make(ParticleLook::Burst, true);
    // Bursts now start every 0.25 s from 1.5 s. At 2.5 s their ages are 0, 0.25, 0.5, 0.75 and 1.0
    // s; the last is past 0.8 s, which leaves four, newest first.
    e->SetDuration(0.25f);
    const auto items = ItemsAt(2.5, *e);  // a second of emitting: bursts at 1.75 .. 2.5 alive
    ASSERT_EQ(items.size(), 4u);
    EXPECT_NEAR(items[0].progress, 0.0f, 1e-4f);
    EXPECT_NEAR(items[3].progress, 0.75f / 0.8f, 1e-4f);
    EXPECT_NE(items[0].seed, items[1].seed);
    EXPECT_EQ(ItemsAt(2.5, *e)[1].seed, items[1].seed);  // the same burst every frame
}

TEST_F(ParticleItemsTest, AOneShotGlowShinesWhileEmittingThenDims) {
    const ParticleEffect* e = Make(ParticleLook::Glow, false);
    EXPECT_TRUE(ItemsAt(1.25, *e).empty());
    // The glow emits from 1.5 to 2.5 s at full alpha, then fades over the lifetime: at 2.75 s it
    // is 1 - 0.25 / 0.8 = 0.6875, and by 3.3 s it is gone.
    const float alphas[][2] = {{1.75f, 1.0f}, {2.25f, 1.0f}, {2.75f, 0.6875f}, {3.375f, 0.0f}};
    for (const auto& [time, alpha] : alphas) {
        const auto items = ItemsAt(time, *e);
        if (alpha == 0.0f) {
            EXPECT_TRUE(items.empty()) << time;
            continue;
        }
        ASSERT_EQ(items.size(), 1u) << time;
        EXPECT_EQ(items[0].kind, ParticleKind::Glow);
        EXPECT_NEAR(items[0].color.a, alpha, 1e-4f) << time;
    }
}

TEST_F(ParticleItemsTest, EffectsOnInactiveObjectsOrWithoutLifetimeShowNothing) {
    ParticleEffect* e = Make(ParticleLook::Glow, true);
    e->SetStartLifetime(0.0f);
    EXPECT_TRUE(ItemsAt(2.0, *e).empty());
    // Same moment, only the lifetime restored: the glow must show again, which proves that the
    // zero lifetime was what hid it.
    e->SetStartLifetime(0.8f);
    DrawList list;
    SceneDrawer().Build(scene, {1280, 720}, list);
    EXPECT_EQ(list.particles.size(), 1u);
    e->Object().SetActive(false);
    // The list still holds the glow from the build before, so it ends up empty only if Build
    // replaces the particles instead of adding to them.
    SceneDrawer().Build(scene, {1280, 720}, list);
    EXPECT_TRUE(list.particles.empty());
}
