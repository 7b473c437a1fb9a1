/*
 * Drives a scene through fixed 1/60 s frames and checks how the time scale governs what runs on
 * game time. The first test lets a Clockwork component, a tween and a delayed destruction run,
 * stops the clock at scale 0, then resumes it and compares against readings taken at the pause.
 * The second feeds the scale bad values and then a large one. Clockwork only counts and records;
 * the fixture's Run does the ticking.
 */
#include <gtest/gtest.h>

#include <limits>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"

namespace {

using namespace Platform;

constexpr float FRAME = 1.0f / 60.0f;

// Everything that runs on game time at once: a routine, a repeating call, physics steps and
// hooks that read the frame time.
struct Clockwork : Component {
    std::vector<double> resumedAt;
    int fixedSteps = 0;
    int updates = 0;
    int repeats = 0;
    float lastDelta = -1.0f;
    Routine Run() {
        co_await Wait(1.0f);
        resumedAt.push_back(GameTime());
    }
    void Start() override {
        StartRoutine(Run());
        InvokeRepeating(&Clockwork::Repeat, 0.25f, 0.25f);
    }
    void Repeat() { ++repeats; }
    void FixedUpdate() override { ++fixedSteps; }
    void Update() override {
        ++updates;
        lastDelta = DeltaTime();
    }
};

class SceneTimeScaleTest : public ::testing::Test {
protected:
    void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame count, so a quotient just under a
        // whole number loses no frame: Run(0.3f) is 18 ticks.
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) scene.Tick(FRAME);
    }
    // Declared before the scene, so the services are in place when it is built and outlive it.
    Services::TestSet services = Services::InstallForTests();
    Scene scene;
};

TEST_F(SceneTimeScaleTest, APauseFreezesGameTimeAndResumingContinuesWhereItStood) {
    SceneObject* box = scene.CreateObject("Box");
    auto* clock = box->AddComponent<Clockwork>();
    SceneObject* doomed = scene.CreateObject("Doomed");
    scene.Destroy(doomed, 0.75f);
    const Ref<SceneObject> doomedRef(doomed);
    Tweens::Move(*box, Vec3(10.0f, 0.0f, 0.0f), 1.0f).SetEase(Ease::Linear);

    Run(0.5f);
    const double timeAtPause = scene.GetTime().time;
    const float xAtPause = box->Position().x;
    const int fixedAtPause = clock->fixedSteps;
    const int repeatsAtPause = clock->repeats;
    const int updatesAtPause = clock->updates;
    ASSERT_NEAR(xAtPause, 5.0f, 0.2f);

    scene.SetTimeScale(0.0f);
    Run(5.0f);
    EXPECT_DOUBLE_EQ(scene.GetTime().time, timeAtPause);
    EXPECT_FLOAT_EQ(box->Position().x, xAtPause);
    EXPECT_EQ(clock->fixedSteps, fixedAtPause);
    EXPECT_EQ(clock->repeats, repeatsAtPause);
    EXPECT_TRUE(clock->resumedAt.empty());
    EXPECT_TRUE(doomedRef) << "a delayed destruction waits for game time";
    // Hooks still run, so the pause overlay hears the player; the frame simply lasts nothing.
    EXPECT_GT(clock->updates, updatesAtPause);
    EXPECT_FLOAT_EQ(clock->lastDelta, 0.0f);

    scene.SetTimeScale(1.0f);
    Run(0.3f);
    // Game time is now about 0.8: past the 0.75 set for the destruction, and 8 of the 10 units
    // into the one-second move.
    EXPECT_FALSE(doomedRef);
    EXPECT_NEAR(box->Position().x, 8.0f, 0.2f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(box->Position().x, 10.0f);
    ASSERT_EQ(clock->resumedAt.size(), 1u);
    EXPECT_NEAR(clock->resumedAt[0], 1.0, FRAME + 1e-6) << "the routine waited one second of game time, not of frames";
    // About 1.1 s of game time has passed, so the calls due at 0.25, 0.5, 0.75 and 1.0 came and
    // the one at 1.25 did not; the pause added none.
    EXPECT_EQ(clock->repeats, 4);
}

TEST_F(SceneTimeScaleTest, OnlyFiniteScalesOfZeroOrMoreAreTaken) {
    for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        scene.SetTimeScale(bad);
        EXPECT_FLOAT_EQ(scene.TimeScale(), 1.0f) << bad;
    }
    scene.SetTimeScale(2.0f);
    scene.Tick(0.1f);
    EXPECT_NEAR(scene.GetTime().deltaTime, 0.2f, 1e-6f);
    scene.Tick(1.0f);
    EXPECT_FLOAT_EQ(scene.GetTime().deltaTime, Time::MAX_DELTA_TIME) << "a fast clock is still cut to the longest frame";
}

}  // namespace
