/*
 * Plays a helicopter's take-off and a direction arrow's pop in a scene stepped by hand, at 0.02 s
 * a frame, so frame counts stand for exact times. Both fixtures build their object in code and
 * read the result from its transform: height for the helicopter, x scale for the arrow. The
 * helicopter has already run one frame when a test body starts, while the arrow has not, so its
 * tests must tick once before they rely on it being hidden.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "flow/DirectionArrowInWorld.h"
#include "platform/ParticleEffect.h"
#include "platform/Tween.h"

using namespace FlowTest;

namespace {

class HelicopterTest : public ::testing::Test, public FlowTestBase {
protected:
    HelicopterTest() {
        SceneObject* object = scene.CreateObject("Helicopter");
        object->SetPosition(Vec3(3.0f, 2.0f, 9.0f));
        helicopter = object->AddComponent<Helicopter>();
        wash = scene.CreateObject("Rotor Wash", object)->AddComponent<Platform::ParticleEffect>();
        wash->SetLooping(true);
        helicopter->SetParticleSystem(wash);
        Tick();
    }
    float Height() const { return helicopter->Object().Position().y; }

    Helicopter* helicopter = nullptr;
    Platform::ParticleEffect* wash = nullptr;
};

TEST_F(HelicopterTest, TakesOffASecondAfterActivateAndIsAHundredUpTwoSecondsLater) {
    ASSERT_TRUE(wash->IsPlaying());
    helicopter->Activate();
    Tick(49);  // 0.98 s
    EXPECT_FLOAT_EQ(Height(), 2.0f);
    EXPECT_TRUE(wash->Looping());
    Tick(1);  // 1 s: the effect stops looping and starts to shrink, the climb begins
    EXPECT_FALSE(wash->Looping());
    Tick(50);  // 2 s: the climb is halfway in time, far less than halfway in height (in-circ)
    EXPECT_EQ(wash->Object().LocalScale(), Vec3(0.0f));
    // In-circ at half time is 1 - sqrt(1 - 0.25), about 0.134, so the height is near 15.4 and not
    // 52.
    EXPECT_NEAR(Height(), 2.0f + 100.0f * Platform::EaseValue(Platform::Ease::InCirc, 0.5f), 0.01f);
    Tick(49);  // 2.98 s
    EXPECT_LT(Height(), 102.0f);
    Tick(1);  // 3 s
    EXPECT_FLOAT_EQ(Height(), 102.0f);
    EXPECT_EQ(helicopter->Object().Position().x, 3.0f);
    EXPECT_EQ(helicopter->Object().Position().z, 9.0f);
    Tick(50);
    EXPECT_FLOAT_EQ(Height(), 102.0f);  // it stays up there
}

// One run is 150 frames, or 3 s: a 1 s wait and a 2 s climb. The target is taken from the current
// height, so 2 goes to 102 and then to 202.
TEST_F(HelicopterTest, ASecondActivateClimbsAgainFromTheNewHeight) {
    helicopter->Activate();
    Tick(150);
    helicopter->Activate();
    Tick(150);
    EXPECT_FLOAT_EQ(Height(), 202.0f);
    EXPECT_EQ(helicopter->Activations(), 2);
}

TEST_F(HelicopterTest, WithoutAnEffectItStillTakesOff) {
    helicopter->SetParticleSystem(nullptr);
    helicopter->Activate();
    Tick(150);
    EXPECT_FLOAT_EQ(Height(), 102.0f);
}

class DirectionArrowTest : public ::testing::Test, public FlowTestBase {
protected:
    DirectionArrowTest() : arrow(scene.CreateObject("Arrow")->AddComponent<DirectionArrowInWorld>()) {}
    float Scale() const { return arrow->Object().LocalScale().x; }
    DirectionArrowInWorld* arrow;
};

TEST_F(DirectionArrowTest, HiddenFromItsFirstFrameAndPopsInOverAThirdOfASecond) {
    EXPECT_FLOAT_EQ(Scale(), 1.0f);  // as authored until its first frame
    Tick();
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
    arrow->Enable(true);
    Tick(9);  // 0.18 s
    EXPECT_GT(Scale(), 0.0f);
    EXPECT_LT(Scale(), 1.0f);
    Tick(9);  // 0.36 s
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    arrow->Enable(false);
    Tick(18);
    EXPECT_FLOAT_EQ(Scale(), 0.0f);
}

TEST_F(DirectionArrowTest, ThePopCalledLastDecides) {
    struct Case {
        bool first, second;
        float end;
    };
    const Case cases[] = {{true, false, 0.0f}, {false, true, 1.0f}, {true, true, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
        Tick();
        // The case before may have left the arrow at full size, so each starts again from zero.
        arrow->Object().SetLocalScale(Vec3(0.0f));
        arrow->Enable(c.first);
        Tick(5);  // 0.1 s later
        arrow->Enable(c.second);
        // 0.6 s outlasts both pops, even the second, which started 0.1 s late.
        Tick(30);
        EXPECT_FLOAT_EQ(Scale(), c.end);
    }
}

}  // namespace
