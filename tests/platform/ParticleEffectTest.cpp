#include <gtest/gtest.h>

#include "platform/ParticleEffect.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

class ParticleEffectTest : public ::testing::Test {
protected:
    ParticleEffect* Make(const char* name, SceneObject* parent = nullptr, bool playOnAwake = false) {
        SceneObject* o = scene.CreateObject(name, parent);
        o->SetActive(false);  // set the fields before the effect wakes
        auto* e = o->AddComponent<ParticleEffect>();
        e->SetPlayOnAwake(playOnAwake);
        e->SetStartDelay(0.5f);
        e->SetDuration(1.0f);
        e->SetStartLifetime(2.0f);
        o->SetActive(true);
        return e;
    }
    void RunTo(double seconds) {
        while (scene.GetTime().time + 1e-9 < seconds) scene.Tick(0.125f);
    }
    Scene scene;
};

TEST_F(ParticleEffectTest, OneShotPlaysForDelayPlusDurationPlusLifetime) {
    ParticleEffect* e = Make("flash");
    EXPECT_FALSE(e->IsPlaying());
    RunTo(1.0);
    e->Play();
    struct Row {
        double time;
        bool playing, inDelay;
        float sincePlay;
    };
    const Row rows[] = {
        {1.0, true, true, 0.0f},  {1.375, true, true, 0.375f}, {1.5, true, false, 0.5f},
        {4.375, true, false, 3.375f}, {4.5, false, false, 0.0f}, {6.0, false, false, 0.0f},
    };
    for (const Row& r : rows) {
        RunTo(r.time);
        SCOPED_TRACE(r.time);
        EXPECT_EQ(e->IsPlaying(), r.playing);
        EXPECT_EQ(e->IsInDelay(), r.inDelay);
        EXPECT_FLOAT_EQ(e->TimeSincePlay(), r.sincePlay);
    }
}

// An effect that is no one-shot copy is not called after the frame; one made a copy at any
// moment (before it woke, or while it plays) removes its object when its run is over, and one
// that stops being a copy stays.
TEST_F(ParticleEffectTest, OneShotCopyGoesWhenDoneWhenEverItWasMadeOne) {
    enum class When { BeforeWaking, WhilePlaying, MadeThenUnmade };
    for (const When when : {When::BeforeWaking, When::WhilePlaying, When::MadeThenUnmade}) {
        Scene s;
        SceneObject* o = s.CreateObject("splash");
        o->SetActive(false);
        auto* e = o->AddComponent<ParticleEffect>();
        e->SetPlayOnAwake(true);
        e->SetStartDelay(0.0f);
        e->SetDuration(0.25f);
        e->SetStartLifetime(0.25f);
        if (when == When::BeforeWaking) e->SetDestroyWhenDone(true);
        o->SetActive(true);
        Ref<SceneObject> ref(o);
        s.Tick(0.125f);
        if (when != When::BeforeWaking) e->SetDestroyWhenDone(true);
        if (when == When::MadeThenUnmade) e->SetDestroyWhenDone(false);
        for (int i = 0; i < 8; ++i) s.Tick(0.125f);  // 1 s: the run of 0.5 s is over
        EXPECT_EQ(static_cast<bool>(ref), when == When::MadeThenUnmade) << static_cast<int>(when);
    }
}

TEST_F(ParticleEffectTest, PlayWhilePlayingGoesOnAndStopThenPlayRestarts) {
    ParticleEffect* e = Make("muzzle");
    e->Play();
    RunTo(1.0);
    e->Play();
    EXPECT_FLOAT_EQ(e->TimeSincePlay(), 1.0f);
    e->Stop();
    EXPECT_FALSE(e->IsPlaying());
    e->Play();
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_FLOAT_EQ(e->TimeSincePlay(), 0.0f);
}

TEST_F(ParticleEffectTest, LoopingPlaysUntilStoppedOrUntilItsLastCycleEnds) {
    ParticleEffect* e = Make("rotor");
    e->SetLooping(true);
    e->Play();
    RunTo(10.25);
    EXPECT_TRUE(e->IsPlaying());
    // Cycles emit from 0.5 s: 0.5-1.5, ..., 9.5-10.5. Switching looping off at 10.25 lets
    // that cycle finish; its particles live 2 s more.
    e->SetLooping(false);
    RunTo(12.375);
    EXPECT_TRUE(e->IsPlaying());
    RunTo(12.5);
    EXPECT_FALSE(e->IsPlaying());
    // A run that is over does not come back when looping is switched on again.
    e->SetLooping(true);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEffectTest, LoopingSwitchedOffDuringTheDelayPlaysOneCycle) {
    ParticleEffect* e = Make("portal");
    e->SetLooping(true);
    e->Play();
    e->SetLooping(false);
    RunTo(3.375);
    EXPECT_TRUE(e->IsPlaying());
    RunTo(3.5);
    EXPECT_FALSE(e->IsPlaying());
}

TEST_F(ParticleEffectTest, ParentPlaysAndStopsItsChildren) {
    ParticleEffect* portal = Make("portal");
    ParticleEffect* glow = Make("glow", &portal->Object());
    ParticleEffect* spark = Make("spark", &glow->Object());
    ParticleEffect* hidden = Make("hidden", &portal->Object());
    hidden->Object().SetActive(false);
    portal->Play();
    EXPECT_TRUE(glow->IsPlaying());
    EXPECT_TRUE(spark->IsPlaying());
    EXPECT_FALSE(hidden->IsPlaying());  // an inactive part shows nothing
    glow->Stop();
    EXPECT_TRUE(portal->IsPlaying());
    EXPECT_FALSE(spark->IsPlaying());
    portal->Stop();
    EXPECT_FALSE(portal->IsPlaying());
}

TEST_F(ParticleEffectTest, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
    ParticleEffect* e = Make("smoke", nullptr, true);
    EXPECT_TRUE(e->IsPlaying());
    e->Object().SetActive(false);
    EXPECT_FALSE(e->IsPlaying());
    e->Play();  // ignored while inactive
    EXPECT_FALSE(e->IsPlaying());
    RunTo(1.0);
    e->Object().SetActive(true);
    EXPECT_TRUE(e->IsPlaying());
    EXPECT_FLOAT_EQ(e->TimeSincePlay(), 0.0f);
}

}  // namespace
