#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

constexpr float FRAME = 0.02f;

// Walks by a fixed motion in every frame, as the soldier does from the joystick.
struct Walker : Component {
    Vec3 motion{0.0f};
    void Update() override { Object().GetComponent<CharacterController>()->Move(motion); }
};

struct Logger : Component {
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override { entered.push_back(other.Object().Name()); }
};

class CharacterControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        soldier = scene.CreateObject("soldier");
        controller = soldier->AddComponent<CharacterController>();
        controller->SetCenter(Vec3(0, 1, 0));  // the object stands at the soldier's feet
    }
    SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size) {
        // Built as a template is, so the box enters the world with its size (a later change
        // would wait for the next physics step).
        Scene::Construction build(scene);
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition(position);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    // Moves in `steps` equal parts.
    void MoveBy(const Vec3& motion, int steps) {
        for (int i = 0; i < steps; ++i) controller->Move(motion / static_cast<float>(steps));
    }

    Scene scene;
    SceneObject* soldier = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, MovesFreelyInTheOpen) {
    MoveBy(Vec3(3, 0, 4), 10);
    EXPECT_NEAR(soldier->Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(soldier->Position().z, 4.0f, 1e-4f);
    EXPECT_FALSE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWallKeepingTheParallelPart) {
    // A wall whose face is the plane x = 1; the soldier runs diagonally into it.
    Box("wall", Vec3(1.5f, 1, 0), Vec3(1, 6, 40));
    MoveBy(Vec3(4, 0, 4), 40);
    const Vec3 p = soldier->Position();
    EXPECT_LE(p.x, 0.5f);          // never through the face, radius 0.5
    EXPECT_GT(p.x, 0.4f);          // but right up against it
    EXPECT_NEAR(p.z, 4.0f, 0.05f);  // all of the motion along the wall is kept
    EXPECT_NEAR(p.y, 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, StopsInACornerBetweenTwoWalls) {
    Box("east", Vec3(1.5f, 1, 0), Vec3(1, 6, 10));
    Box("north", Vec3(0, 1, 1.5f), Vec3(10, 6, 1));
    MoveBy(Vec3(3, 0, 3), 20);
    EXPECT_LE(soldier->Position().x, 0.5f);
    EXPECT_LE(soldier->Position().z, 0.5f);
    EXPECT_GT(soldier->Position().x, 0.4f);
    EXPECT_GT(soldier->Position().z, 0.4f);
}

TEST_F(CharacterControllerTest, StandsOnTheGroundUnderGravity) {
    Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    soldier->SetPosition(Vec3(0, 0.5f, 0));
    for (int i = 0; i < 20; ++i) controller->Move(Vec3(0.05f, -0.1f, 0));
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(soldier->Position().y, 0.0f, 0.05f);
    EXPECT_NEAR(soldier->Position().x, 1.0f, 1e-3f);  // gravity against the ground costs no speed
    controller->Move(Vec3(0, 1, 0));
    EXPECT_FALSE(controller->IsGrounded());
}

struct LedgeCase {
    const char* name;
    float height;       // of the ledge, metres
    bool climbs;
};

void PrintTo(const LedgeCase& c, std::ostream* os) { *os << c.name; }

class LedgeTest : public CharacterControllerTest, public ::testing::WithParamInterface<LedgeCase> {};

TEST_P(LedgeTest, StepsOntoLedgesUpToTheStepOffset) {
    Box("ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Box("ledge", Vec3(0, GetParam().height * 0.5f, 3), Vec3(4, GetParam().height, 2));  // front face at z = 2
    for (int i = 0; i < 40; ++i) controller->Move(Vec3(0, -0.1f, 0.1f));
    if (GetParam().climbs) {
        EXPECT_GT(soldier->Position().z, 2.5f);
        EXPECT_NEAR(soldier->Position().y, GetParam().height, 0.05f);
    } else {
        EXPECT_LT(soldier->Position().z, 1.5f);
        EXPECT_NEAR(soldier->Position().y, 0.0f, 0.05f);
    }
    EXPECT_TRUE(controller->IsGrounded());
}

INSTANTIATE_TEST_SUITE_P(Heights, LedgeTest,
                         ::testing::Values(LedgeCase{"Kerb", 0.2f, true}, LedgeCase{"Crate", 0.8f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, BarrierStopsItUntilDestroyedAtTheEndOfTheFrame) {
    Box("barrier", Vec3(0, 1, 2), Vec3(10, 6, 1));  // face at z = 1.5
    auto* walker = soldier->AddComponent<Walker>();
    walker->motion = Vec3(0, 0, 0.1f);
    for (int i = 0; i < 30; ++i) scene.Tick(FRAME);
    const float stopped = soldier->Position().z;
    EXPECT_LE(stopped, 1.0f);
    EXPECT_GT(stopped, 0.9f);

    scene.Destroy(scene.Find("barrier"));
    scene.Tick(FRAME);  // still there during this frame
    EXPECT_NEAR(soldier->Position().z, stopped, 1e-4f);
    scene.Tick(FRAME);
    EXPECT_NEAR(soldier->Position().z, stopped + 0.1f, 1e-4f);
}

// A move asks Bullet only near solids, by the boxes Bullet holds for them: each way a wall can
// come into his path, or leave it, must count from the next step. The wall's face stands at
// z = 1.5 when it is in the way; he walks 3 m along z from the origin.
struct WallChange {
    const char* name;
    void (*change)(Scene&, SceneObject& wall);
    bool blocks;
};

TEST_F(CharacterControllerTest, WallsTheStepMovedCountFromThen) {
    const WallChange changes[] = {
        {"MovedIntoThePath", [](Scene&, SceneObject& w) { w.SetPosition(Vec3(0, 1, 2)); }, true},
        {"GrownIntoThePath", [](Scene&, SceneObject& w) { w.GetComponent<BoxCollider>()->SetSize(Vec3(10, 6, 17)); }, true},
        {"SwitchedOnInThePath",
         [](Scene&, SceneObject& w) {
             w.SetPosition(Vec3(0, 1, 2));
             w.SetActive(false);
             w.SetActive(true);
         },
         true},
        {"MovedThereAndAway",
         [](Scene& s, SceneObject& w) {
             w.SetPosition(Vec3(0, 1, 2));
             s.Tick(FRAME);
             w.SetPosition(Vec3(0, 1, -40));
         },
         false},
        {"TurnedIntoThePath", [](Scene&, SceneObject& w) { w.SetEulerAngles(Vec3(0, 90, 0)); }, true},
    };
    for (const WallChange& c : changes) {
        SCOPED_TRACE(c.name);
        soldier->SetPosition(Vec3(0.0f));
        // Out of the way: 10 m wide, 1 m deep, its face 7.5 m off; the one to be turned stands
        // along his path 4 m aside, and turned it lies across it.
        const bool turned = std::string(c.name) == "TurnedIntoThePath";
        SceneObject* wall = turned ? Box("wall", Vec3(4, 1, 2), Vec3(1, 6, 10)) : Box("wall", Vec3(0, 1, 9), Vec3(10, 6, 1));
        scene.Tick(FRAME);
        MoveBy(Vec3(0, 0, 0.5f), 5);  // his box meets no solid yet
        soldier->SetPosition(Vec3(0.0f));
        c.change(scene, *wall);
        scene.Tick(FRAME);
        MoveBy(Vec3(0, 0, 3), 10);
        if (c.blocks) EXPECT_LT(soldier->Position().z, 1.05f);
        else EXPECT_NEAR(soldier->Position().z, 3.0f, 1e-3f);
        scene.Destroy(wall);
        scene.Tick(FRAME);
    }
}

TEST_F(CharacterControllerTest, TriggersNeverBlockButSeeIt) {
    Logger* logger = nullptr;
    {
        Scene::Construction build(scene);
        SceneObject* pad = scene.CreateObject("pad");
        pad->SetPosition(Vec3(0, 1, 2));
        auto* box = pad->AddComponent<BoxCollider>();
        box->SetSize(Vec3(4, 2, 1));
        box->SetIsTrigger(true);
        logger = pad->AddComponent<Logger>();
    }
    auto* walker = soldier->AddComponent<Walker>();
    walker->motion = Vec3(0, 0, 0.1f);
    for (int i = 0; i < 20; ++i) scene.Tick(FRAME);
    EXPECT_NEAR(soldier->Position().z, 2.0f, 1e-3f);
    EXPECT_EQ(logger->entered, (std::vector<std::string>{"soldier"}));
}

TEST_F(CharacterControllerTest, PushedOutOfABarrierThatAppearsOverIt) {
    Box("barrier", Vec3(0, 1, 0.8f), Vec3(10, 6, 1));  // face at z = 0.3, inside the capsule
    controller->Move(Vec3(0.0f));
    EXPECT_LE(soldier->Position().z, -0.2f + 1e-3f);
}

// ---- Obstacles of every shape: sliding round them, never left inside ----------------------------

// An obstacle of the soldier's world: a turret's box (upright or turned), a barrel's sphere, a
// post's capsule, and a long wall.
struct ObstacleCase {
    const char* name;
    ColliderShape shape;
    Vec3 size;  // box: edges; sphere: radius in x; capsule: radius in x, height in y
    float yawDegrees = 0.0f;
};

void PrintTo(const ObstacleCase& c, std::ostream* os) { *os << c.name; }

const ObstacleCase OBSTACLES[] = {
    {"Turret", ColliderShape::Box, Vec3(0.9f, 0.8f, 0.9f)},
    {"TurnedTurret", ColliderShape::Box, Vec3(1.17f, 1.04f, 1.17f), 30.0f},
    {"Barrel", ColliderShape::Sphere, Vec3(0.5f, 0.0f, 0.0f)},
    {"Post", ColliderShape::Capsule, Vec3(0.35f, 2.0f, 0.0f)},
    {"Wall", ColliderShape::Box, Vec3(6.0f, 2.0f, 0.6f)},
};

// The soldier as authored (radius 0.4, 1.8 m tall, feet at the object) on a floor, with one
// obstacle standing on it 2 m ahead.
class ObstacleTest : public ::testing::TestWithParam<ObstacleCase> {
protected:
    void SetUp() override {
        {
            Scene::Construction build(scene);
            SceneObject* floor = scene.CreateObject("floor");
            floor->SetPosition(Vec3(0, -0.5f, 0));
            floor->AddComponent<BoxCollider>()->SetSize(Vec3(40, 1, 40));
            obstacle = scene.CreateObject("obstacle");
            obstacle->SetPosition(OBSTACLE_AT);
            obstacle->SetRotation(Math::FromEuler(Vec3(0, GetParam().yawDegrees, 0)));
            const Vec3 size = GetParam().size;
            switch (GetParam().shape) {
                case ColliderShape::Box: {
                    auto* box = obstacle->AddComponent<BoxCollider>();
                    box->SetSize(size);
                    box->SetCenter(Vec3(0, size.y * 0.5f, 0));
                    break;
                }
                case ColliderShape::Sphere: {
                    auto* ball = obstacle->AddComponent<SphereCollider>();
                    ball->SetRadius(size.x);
                    ball->SetCenter(Vec3(0, size.x, 0));
                    break;
                }
                case ColliderShape::Capsule: {
                    auto* post = obstacle->AddComponent<CapsuleCollider>();
                    post->SetRadius(size.x);
                    post->SetHeight(size.y);
                    post->SetCenter(Vec3(0, size.y * 0.5f, 0));
                    break;
                }
            }
        }
        soldier = scene.CreateObject("soldier");
        controller = soldier->AddComponent<CharacterController>();
        controller->SetCenter(Vec3(0, 0.9f, 0));
        controller->SetRadius(0.4f);
        controller->SetHeight(1.8f);
        scene.Tick(FRAME);
    }
    // One frame of walking at the soldier's 5 m/s, with his gravity.
    void Walk(const Vec3& direction) { controller->Move(direction * (5.0f / 60.0f) + Vec3(0, -0.1f, 0)); }

    static constexpr Vec3 OBSTACLE_AT{0.0f, 0.0f, 2.0f};
    Scene scene;
    SceneObject* obstacle = nullptr;
    SceneObject* soldier = nullptr;
    CharacterController* controller = nullptr;
};

// Pushed at the obstacle a little off its centre, he goes round it instead of stopping dead; a
// long wall only lets him slide along it.
TEST_P(ObstacleTest, PushedSlightlyOffCentreHeSlidesRound) {
    for (const float offset : {-0.1f, 0.1f}) {
        soldier->SetPosition(Vec3(offset, 0, 0));
        for (int frame = 0; frame < 120; ++frame) Walk(Vec3(0, 0, 1));  // two seconds
        const Vec3 p = soldier->Position();
        if (std::string(GetParam().name) == "Wall") {
            EXPECT_LT(p.z, OBSTACLE_AT.z) << "offset " << offset;
        } else {
            EXPECT_GT(p.z, OBSTACLE_AT.z + 0.5f) << "offset " << offset << ": stopped at " << p.z;
            EXPECT_GT(p.x * offset, 0.0f) << "went round on his own side";
        }
        EXPECT_LT(controller->DeepestOverlap(), CharacterController::OVERLAP_TOLERANCE);
    }
}

// Random pushes from every side, at every speed up to a dash: after each move he overlaps
// nothing solid.
TEST_P(ObstacleTest, NoMoveEverLeavesHimInsideASolidCollider) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * Math::PI), speed(0.0f, 0.5f), around(-1.5f, 1.5f);
    for (int trial = 0; trial < 40; ++trial) {
        soldier->SetPosition(OBSTACLE_AT + Vec3(around(random), 0, around(random) - 2.0f));
        controller->Move(Vec3(0.0f));
        for (int frame = 0; frame < 30; ++frame) {
            // Mostly at the obstacle, sometimes anywhere.
            Vec3 toward = OBSTACLE_AT - soldier->Position();
            toward.y = 0.0f;
            const float a = angle(random);
            const Vec3 push = frame % 3 == 0 ? Vec3(std::cos(a), 0, std::sin(a)) : glm::normalize(toward + Vec3(1e-3f));
            controller->Move(push * speed(random) + Vec3(0, -0.1f, 0));
            ASSERT_LT(controller->DeepestOverlap(), CharacterController::OVERLAP_TOLERANCE)
                << "trial " << trial << ", frame " << frame << " at " << soldier->Position().x << ", "
                << soldier->Position().z;
        }
    }
}

// Something solid appears where he stands (a turret built under him): standing still, he is put
// at the nearest free spot on the floor, beside it and not on top.
TEST_P(ObstacleTest, BuiltUnderHimHeIsMovedToTheNearestFreeSpot) {
    soldier->SetPosition(OBSTACLE_AT + Vec3(0.15f, 0, -0.1f));
    controller->Depenetrate();
    EXPECT_LT(controller->DeepestOverlap(), CharacterController::OVERLAP_TOLERANCE);
    EXPECT_NEAR(soldier->Position().y, 0.0f, 0.05f);
    const float moved = glm::length(soldier->Position() - (OBSTACLE_AT + Vec3(0.15f, 0, -0.1f)));
    EXPECT_LT(moved, 1.3f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ObstacleTest, ::testing::ValuesIn(OBSTACLES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterControllerTest, IgnoredWhileOutOfTheWorld) {
    controller->SetEnabled(false);
    controller->Move(Vec3(1, 0, 0));
    EXPECT_EQ(soldier->Position(), Vec3(0.0f));
    controller->SetEnabled(true);
    controller->Move(Vec3(1, 0, 0));
    EXPECT_NEAR(soldier->Position().x, 1.0f, 1e-4f);
}

}  // namespace
