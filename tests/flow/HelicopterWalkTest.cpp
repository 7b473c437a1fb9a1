#include <gtest/gtest.h>

#include "FlowFixture.h"

using namespace FlowTest;

namespace {

class HelicopterWalkTest : public ::testing::Test, public FlowTestBase {
protected:
    /// A one-zone level played to its finish with the soldier at `start`, facing -x.
    Level& PlayToTheFinish(const Vec3& start) {
        LevelPlan plan;
        plan.entryPoint = Vec3(0.0f, 0.0f, 8.0f);
        plan.helicopterPosition = Vec3(0.0f, 0.0f, 9.0f);
        templ = MakeLevel(plan);
        Level& level = *scene.Instantiate(*templ)->GetComponent<Level>();
        recorder.Attach(level);
        Tick();
        BuildTurrets(level, 0);
        KillEnemies(level);
        level.Character()->Object().SetPosition(start);
        level.Character()->Object().SetEulerAngles(Vec3(0.0f, -90.0f, 0.0f));
        EnterFinish(level);
        return level;
    }
    Platform::TemplateRef templ;
    LevelRecorder recorder;
};

TEST_F(HelicopterWalkTest, FromEightUnitsTheWalkLastsTwoSecondsThenThreeTenthsIntoTheHelicopter) {
    Level& level = PlayToTheFinish(Vec3(0.0f, 0.0f, 0.0f));
    SceneObject& soldier = level.Character()->Object();
    SceneObject& helicopterObject = *level.Object().Find("Helicopter");
    Helicopter& helicopter = *helicopterObject.GetComponent<Helicopter>();
    // The level is complete while the walk has only just begun.
    EXPECT_EQ(recorder.events.back(), "Completed");
    EXPECT_EQ(soldier.Position(), Vec3(0.0f));

    Tick(15);  // 0.3 s: the turn towards the entry point (0.25 s) is done, the walk goes on
    EXPECT_NEAR(soldier.EulerAngles().y, 0.0f, 0.5f);
    EXPECT_LT(soldier.Position().z, 7.0f);

    Tick(85);  // 2.0 s: at the entry point
    EXPECT_NEAR(soldier.Position().z, 8.0f, 0.02f);
    EXPECT_EQ(helicopter.Activations(), 0);

    Tick(13);  // 2.26 s: still stepping in
    EXPECT_EQ(helicopter.Activations(), 0);
    EXPECT_NE(soldier.Parent(), &helicopterObject);

    Tick(4);  // 2.34 s: aboard, riding with the helicopter
    EXPECT_EQ(helicopter.Activations(), 1);
    EXPECT_EQ(soldier.Parent(), &helicopterObject);
    EXPECT_NEAR(glm::distance(soldier.Position(), helicopterObject.Position()), 0.0f, 1e-4f);
    helicopterObject.SetPosition(Vec3(0.0f, 10.0f, 9.0f));
    EXPECT_NEAR(soldier.Position().y, 10.0f, 1e-4f);
}

TEST_F(HelicopterWalkTest, TheWalkTakesAQuarterSecondPerUnit) {
    Level& level = PlayToTheFinish(Vec3(0.0f, 0.0f, 4.0f));  // 4 units: 1 s, then 0.3 s
    Helicopter& helicopter = *level.Object().Find("Helicopter")->GetComponent<Helicopter>();
    Tick(63);  // 1.26 s
    EXPECT_EQ(helicopter.Activations(), 0);
    Tick(4);  // 1.34 s
    EXPECT_EQ(helicopter.Activations(), 1);
}

}  // namespace
