#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/KinematicBody.h"
#include "platform/Physics.h"
#include "platform/PhysicsSettings.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

// A layer rule by the layers' numbers.
LayerRule Rule(int layer, std::initializer_list<int> pairsOnlyWith, std::initializer_list<int> ignores) {
    LayerRule rule;
    rule.layer = static_cast<Layer>(layer);
    for (const int l : pairsOnlyWith) rule.pairsOnlyWith.push_back(static_cast<Layer>(l));
    for (const int l : ignores) rule.ignores.push_back(static_cast<Layer>(l));
    return rule;
}

constexpr float FRAME = 0.02f;  // one physics step per frame

// Writes "<trigger object> enter|exit <other object>" for every trigger call it hears.
struct TriggerLog : Component {
    std::vector<std::string>* log = nullptr;
    explicit TriggerLog(std::vector<std::string>* out) : log(out) {}
    void OnTriggerEnter(Collider& other) override { log->push_back(Object().Name() + " enter " + Name(other)); }
    void OnTriggerExit(Collider& other) override { log->push_back(Object().Name() + " exit " + Name(other)); }
    static std::string Name(const Collider& c) {
        const char* shape = c.Shape() == ColliderShape::Sphere ? "sphere" : c.Shape() == ColliderShape::Box ? "box" : "capsule";
        return c.Object().Name() + "/" + shape;
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    SceneObject* Sphere(const std::string& name, const Vec3& position, float radius, bool trigger = false, int layer = 0) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition(position);
        o->SetLayer(layer);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(radius);
        c->SetIsTrigger(trigger);
        return o;
    }
    SceneObject* Box(const std::string& name, const Vec3& position, const Vec3& size, int layer = 0) {
        SceneObject* o = scene.CreateObject(name);
        o->SetPosition(position);
        o->SetLayer(layer);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    SceneObject* Trigger(const std::string& name, const Vec3& position, float radius) {
        SceneObject* o = Sphere(name, position, radius, true);
        o->AddComponent<TriggerLog>(&log);
        return o;
    }
    std::vector<std::string> Names(const std::vector<Collider*>& colliders) const {
        std::vector<std::string> out;
        for (const Collider* c : colliders) out.push_back(TriggerLog::Name(*c));
        return out;
    }

    Scene scene;
    std::vector<std::string> log;
};

// --- trigger sequences ---------------------------------------------------------------------

struct PathCase {
    const char* name;
    std::vector<float> xs;  // the mover's x at each step
    std::vector<std::string> expected;  // "<step> <call>"
};

void PrintTo(const PathCase& c, std::ostream* os) { *os << c.name; }

class TriggerPathTest : public PhysicsTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(TriggerPathTest, EnterAndExitOncePerCrossing) {
    // A trigger of radius 1 at the origin, a solid ball of radius 0.5 moving along x.
    Trigger("zone", Vec3(0.0f), 1.0f);
    SceneObject* mover = Sphere("ball", Vec3(10.0f, 0, 0), 0.5f);
    std::vector<std::string> seen;
    for (std::size_t step = 0; step < GetParam().xs.size(); ++step) {
        mover->SetPosition(Vec3(GetParam().xs[step], 0, 0));
        scene.Tick(FRAME);
        for (const std::string& line : log) seen.push_back(std::to_string(step) + " " + line);
        log.clear();
    }
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, TriggerPathTest,
    ::testing::Values(PathCase{"StayingRaisesNothingMore", {5, 1.4f, 1.0f, 0.5f, 0, 0}, {"1 zone enter ball/sphere"}},
                      PathCase{"LeavingRaisesExit", {0, 0.5f, 1.6f, 5}, {"0 zone enter ball/sphere", "2 zone exit ball/sphere"}},
                      PathCase{"ReenteringEntersAgain",
                               {0, 3, 1.2f, 3},
                               {"0 zone enter ball/sphere", "1 zone exit ball/sphere", "2 zone enter ball/sphere",
                                "3 zone exit ball/sphere"}},
                      PathCase{"NearMissRaisesNothing", {3, 1.6f, 1.55f, 3}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ObjectWithTwoCollidersEntersTwice) {
    Trigger("zone", Vec3(0.0f), 1.0f);
    SceneObject* mover = Sphere("pair", Vec3(10, 0, 0), 0.5f);
    mover->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f));
    scene.Tick(FRAME);
    mover->SetPosition(Vec3(0.0f));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter pair/sphere", "zone enter pair/box"}));
    log.clear();
    mover->SetPosition(Vec3(10, 0, 0));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit pair/sphere", "zone exit pair/box"}));
}

TEST_F(PhysicsTest, GrowingTriggerReachesAStandingCharacter) {
    SceneObject* zone = Trigger("zone", Vec3(0.0f), 1.0f);
    SceneObject* soldier = scene.CreateObject("soldier");
    soldier->SetPosition(Vec3(3, 0, 0));
    soldier->AddComponent<CharacterController>();
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
    zone->GetComponent<SphereCollider>()->SetRadius(3.0f);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter soldier/capsule"}));
    log.clear();
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, ColliderFollowsAMovingParent) {
    // Only the parent moves: the trigger on its child must still be moved by the step.
    SceneObject* carrier = scene.CreateObject("carrier");
    carrier->SetPosition(Vec3(10, 0, 0));
    SceneObject* zone = Trigger("zone", Vec3(0.0f), 1.0f);
    zone->SetParent(carrier, false);
    Sphere("ball", Vec3(0.0f), 0.5f);
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
    carrier->SetPosition(Vec3(0.5f, 0, 0));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball/sphere"}));
    log.clear();
    carrier->SetEulerAngles(Vec3(0, 90, 0));  // turning in place keeps the sphere where it is
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
    carrier->SetLocalScale(Vec3(0.1f));  // shrinking it parts them
    carrier->SetPosition(Vec3(2.0f, 0, 0));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit ball/sphere"}));
}

TEST_F(PhysicsTest, BoxPairsFollowEveryChange) {
    // Two boxes are left to Bullet's narrow phase, whose answer is kept while neither changes.
    // A box turned 45 degrees by the corner of a box trigger: their bounding boxes meet in every
    // step, so only the shapes decide; each change must be seen, and a pair at rest calls nothing.
    SceneObject* zone = Box("zone", Vec3(0.0f), Vec3(1.0f));
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->AddComponent<TriggerLog>(&log);
    SceneObject* crate = Box("crate", Vec3(0.9f, 0, 0.9f), Vec3(1.0f));
    struct Step {
        Vec3 position;
        float yaw;
        float size;
        std::vector<std::string> expected;
    };
    const std::vector<Step> steps = {
        {{0.9f, 0, 0.9f}, 45, 1.0f, {}},                            // a corner 0.07 m away
        {{0.9f, 0, 0.9f}, 45, 1.0f, {}},                            // at rest
        {{0.8f, 0, 0.8f}, 45, 1.0f, {"zone enter crate/box"}},      // moved in
        {{0.8f, 0, 0.8f}, 45, 1.0f, {}},                            // at rest, still in
        {{0.9f, 0, 0.9f}, 45, 1.0f, {"zone exit crate/box"}},       // moved out
        {{0.9f, 0, 0.9f}, 0, 1.0f, {"zone enter crate/box"}},       // turned square onto the corner
        {{0.9f, 0, 0.9f}, 45, 1.0f, {"zone exit crate/box"}},       // turned back
        {{0.9f, 0, 0.9f}, 45, 1.3f, {"zone enter crate/box"}},      // grown
        {{0.9f, 0, 0.9f}, 45, 1.0f, {"zone exit crate/box"}},       // shrunk
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        crate->SetPosition(steps[i].position);
        crate->SetEulerAngles(Vec3(0, steps[i].yaw, 0));
        crate->GetComponent<BoxCollider>()->SetSize(Vec3(steps[i].size));
        scene.Tick(FRAME);
        EXPECT_EQ(log, steps[i].expected) << "step " << i;
        log.clear();
    }
}

TEST_F(PhysicsTest, ScaleAppliesToTheShape) {
    // A sphere takes its largest scale axis; a box scales per axis.
    SceneObject* zone = Trigger("zone", Vec3(0.0f), 1.0f);
    Sphere("ball", Vec3(4, 0, 0), 0.5f);
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
    zone->SetLocalScale(Vec3(1, 4, 1));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball/sphere"}));
}

TEST_F(PhysicsTest, ANewCentreMovesTheShapeOfAnObjectAtRest) {
    SceneObject* zone = Trigger("zone", Vec3(0.0f), 1.0f);
    Sphere("ball", Vec3(4, 0, 0), 0.5f);
    scene.Tick(FRAME);
    zone->GetComponent<SphereCollider>()->SetCenter(Vec3(3, 0, 0));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter ball/sphere"}));
}

struct LeaveCase {
    const char* name;
    void (*leave)(Scene&, SceneObject&);
    bool comesBack;  // re-activation possible afterwards
};

void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class SilentLeaveTest : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(SilentLeaveTest, LeavesWithoutExit) {
    Trigger("zone", Vec3(0.0f), 1.0f);
    SceneObject* enemy = Sphere("enemy", Vec3(0.0f), 0.5f);
    scene.Tick(FRAME);
    ASSERT_EQ(log, (std::vector<std::string>{"zone enter enemy/sphere"}));
    log.clear();
    GetParam().leave(scene, *enemy);
    for (int i = 0; i < 3; ++i) scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(scene.GetPhysics().OverlapSphere(Vec3(0.0f), 0.1f, LayerMask::Of(0), TriggerQuery::Ignore).empty());
    if (!GetParam().comesBack) return;
    enemy->SetActive(true);
    enemy->GetComponent<SphereCollider>()->SetEnabled(true);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter enemy/sphere"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SilentLeaveTest,
    ::testing::Values(LeaveCase{"Deactivated", [](Scene&, SceneObject& o) { o.SetActive(false); }, true},
                      LeaveCase{"ParentDeactivated",
                                [](Scene& s, SceneObject& o) {
                                    SceneObject* parent = s.CreateObject("parent");
                                    o.SetParent(parent);
                                    parent->SetActive(false);
                                    o.SetParent(nullptr);  // back to a root, active again
                                    o.SetActive(false);
                                },
                                true},
                      LeaveCase{"ColliderDisabled",
                                [](Scene&, SceneObject& o) { o.GetComponent<SphereCollider>()->SetEnabled(false); }, true},
                      LeaveCase{"Destroyed", [](Scene& s, SceneObject& o) { s.Destroy(&o); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggersSeeEachOtherBothWays) {
    Trigger("a", Vec3(0.0f), 1.0f);
    Trigger("b", Vec3(1, 0, 0), 1.0f);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"a enter b/sphere", "b enter a/sphere"}));
}

TEST_F(PhysicsTest, AnObjectNeverTriggersItself) {
    SceneObject* pad = Trigger("pad", Vec3(0.0f), 1.0f);
    pad->AddComponent<BoxCollider>();
    scene.Tick(FRAME);
    EXPECT_TRUE(log.empty());
}

// --- kept pairs ----------------------------------------------------------------------------

// The pairs are kept from step to step and looked for again only for colliders that moved out of
// their padding, came, went or changed layer. Balls on a few layers wander, jump, leave and come
// back, are destroyed and made anew and change layer while the rules change; a crowd on one layer
// is large enough for its groups to take a tree, and from step 200 to 300 most of it is switched
// off, so the groups lose the tree and take it again. After every step the touching pairs must be
// those a test of every pair gives. Positions lie on a 0.1 m grid and the radii are chosen so that
// no pair ever stands within 4 mm of touching.
struct KeptPairsCase {
    const char* name;
    int balls;
    std::vector<int> layers;
};

void PrintTo(const KeptPairsCase& c, std::ostream* os) { *os << c.name; }

class KeptPairsTest : public PhysicsTest, public ::testing::WithParamInterface<KeptPairsCase> {};

TEST_P(KeptPairsTest, AreThoseATestOfEveryPairFinds) {
    struct Ball {
        SceneObject* object;
        float radius;
        bool trigger;
        std::string name;
        bool destroyed = false;  // in the step's physics, freed at the end of its frame
        struct {
            bool active;
            int layer;
            Vec3 position;
        } seen{};  // as the step saw it: a destroyed ball's object is gone after the frame
    };
    constexpr float RADII[] = {0.26f, 0.57f, 1.08f};
    const std::vector<int>& layers = GetParam().layers;
    const int layerCount = static_cast<int>(layers.size());
    std::mt19937 random(20);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto gridPoint = [&]() {
        return Vec3(0.1f * static_cast<float>(pick(60)), 0.5f * static_cast<float>(pick(2)), 0.1f * static_cast<float>(pick(60)));
    };
    int made = 0;
    std::vector<Ball> balls;
    const auto make = [&]() {
        Ball b{nullptr, RADII[pick(3)], pick(2) == 0, "ball" + std::to_string(made++)};
        b.object = Sphere(b.name, gridPoint(), b.radius, b.trigger, layers[static_cast<std::size_t>(pick(layerCount))]);
        if (b.trigger) b.object->AddComponent<TriggerLog>(&log);
        balls.push_back(b);
    };
    for (int i = 0; i < GetParam().balls; ++i) make();
    PhysicsSettings rules;
    rules.SetLayers({Rule(11, {}, {11}), Rule(12, {9}, {})});
    std::set<std::pair<std::string, std::string>> touching;  // trigger and other, from the calls heard
    // A ball that leaves the world takes its pairs along without a call.
    const auto forget = [&](const std::string& gone) {
        std::erase_if(touching, [&](const auto& p) { return p.first == gone || p.second == gone + "/sphere"; });
    };
    for (int step = 0; step < 400; ++step) {
        for (Ball& b : balls) {
            switch (pick(40)) {
                case 0: b.object->SetPosition(gridPoint()); break;  // a jump
                case 1:
                    if (b.object->ActiveSelf()) forget(b.name);
                    b.object->SetActive(!b.object->ActiveSelf());
                    break;
                case 2: b.object->SetLayer(layers[static_cast<std::size_t>(pick(layerCount))]); break;
                default: {  // a step of a grid cell or none on each axis
                    const Vec3 p = b.object->Position() + 0.1f * Vec3(pick(3) - 1, 0, pick(3) - 1);
                    b.object->SetPosition(glm::clamp(p, Vec3(0.0f), Vec3(6.0f)));
                }
            }
        }
        if (pick(10) == 0) {
            Ball& gone = balls[static_cast<std::size_t>(pick(static_cast<int>(balls.size())))];  // none destroyed yet this step
            scene.Destroy(gone.object);
            gone.destroyed = true;
            make();
        }
        if (step % 100 == 50) scene.GetPhysics().SetLayerMatrix(step % 200 == 50 ? rules.Matrix() : LayerMatrix());
        if (step == 200 || step == 300)  // most of them off, then on again
            for (std::size_t i = 0; i < balls.size(); ++i)
                if (i % 4 != 0 && !balls[i].destroyed && balls[i].object->ActiveSelf() == (step == 200)) {
                    if (step == 200) forget(balls[i].name);
                    balls[i].object->SetActive(step == 300);
                }
        for (Ball& b : balls) b.seen = {b.object->ActiveInHierarchy(), b.object->Layer(), b.object->Position()};
        scene.Tick(FRAME);
        for (const std::string& line : log) {
            const bool enter = line.find(" enter ") != std::string::npos;
            const std::size_t at = line.find(enter ? " enter " : " exit ");
            const std::pair<std::string, std::string> pair{line.substr(0, at), line.substr(line.find(' ', at + 1) + 1)};
            if (enter) EXPECT_TRUE(touching.insert(pair).second) << "step " << step << ": " << line;
            else EXPECT_EQ(touching.erase(pair), 1u) << "step " << step << ": " << line;
        }
        log.clear();
        std::set<std::pair<std::string, std::string>> expected;
        for (const Ball& t : balls)
            for (const Ball& o : balls) {
                if (&t == &o || !t.trigger || !t.seen.active || !o.seen.active) continue;
                if (!scene.GetPhysics().Layers().Meets(t.seen.layer, o.seen.layer)) continue;
                const float reach = t.radius + o.radius;
                const Vec3 d = t.seen.position - o.seen.position;
                if (glm::dot(d, d) < reach * reach) expected.insert({t.name, o.name + "/sphere"});
            }
        ASSERT_EQ(touching, expected) << "step " << step;
        ASSERT_EQ(scene.GetPhysics().TriggerPairCount(), expected.size()) << "step " << step;
        // The frame freed the destroyed balls; their pairs go with them, without a call.
        for (const Ball& b : balls)
            if (b.destroyed) forget(b.name);
        std::erase_if(balls, [](const Ball& b) { return b.destroyed; });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Balls, KeptPairsTest,
    ::testing::Values(KeptPairsCase{"FewOnFourLayers", 30, {0, 9, 11, 12}}, KeptPairsCase{"ACrowdOnOneLayer", 160, {0}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the layer matrix ----------------------------------------------------------------------

// The shipped rules: enemies (11) do not meet each other, turret sites (12) meet only the soldier (9).
PhysicsSettings* ShippedRules(Scene& scene) {
    Scene::Construction build(scene);  // the rules are in place when it wakes, as from a file
    auto* settings = scene.CreateObject("Physics Settings")->AddComponent<PhysicsSettings>();
    settings->SetLayers({Rule(11, {}, {11}), Rule(12, {9}, {})});
    return settings;
}

struct LayerPairCase {
    const char* name;
    int triggerLayer;
    int otherLayer;
    bool otherIsTrigger;
    bool pairs;
};

void PrintTo(const LayerPairCase& c, std::ostream* os) { *os << c.name; }

class LayerPairTest : public PhysicsTest, public ::testing::WithParamInterface<LayerPairCase> {};

TEST_P(LayerPairTest, OnlyLayersThatMeetPair) {
    const LayerPairCase& c = GetParam();
    ShippedRules(scene);
    SceneObject* zone = Sphere("zone", Vec3(0.0f), 1.0f, true, c.triggerLayer);
    zone->AddComponent<TriggerLog>(&log);
    Sphere("other", Vec3(0.5f, 0, 0), 0.5f, c.otherIsTrigger, c.otherLayer);
    scene.Tick(FRAME);
    const bool entered = std::find(log.begin(), log.end(), "zone enter other/sphere") != log.end();
    EXPECT_EQ(entered, c.pairs);
    EXPECT_EQ(scene.GetPhysics().TriggerPairCount(), c.pairs ? (c.otherIsTrigger ? 2u : 1u) : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LayerPairTest,
    ::testing::Values(LayerPairCase{"EnemyReachSeesTheSoldier", 11, 9, false, true},
                      LayerPairCase{"EnemyReachSeesAShot", 11, 0, true, true},
                      LayerPairCase{"EnemyReachIgnoresAnotherEnemysBody", 11, 11, false, false},
                      LayerPairCase{"EnemyReachIgnoresAnotherEnemysReach", 11, 11, true, false},
                      LayerPairCase{"SiteSeesTheSoldier", 12, 9, false, true},
                      LayerPairCase{"SiteIgnoresAnEnemy", 12, 11, false, false},
                      LayerPairCase{"SiteIgnoresAShot", 12, 0, true, false},
                      LayerPairCase{"ShotSeesAShot", 0, 0, true, true},
                      LayerPairCase{"UnlistedLayersMeet", 3, 30, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, NewRulesEndAndBeginPairsAtTheNextStep) {
    Trigger("zone", Vec3(0.0f), 1.0f)->SetLayer(11);
    Sphere("other", Vec3(0.5f, 0, 0), 0.5f, false, 11);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter other/sphere"}));
    log.clear();
    PhysicsSettings* settings = ShippedRules(scene);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone exit other/sphere"}));
    log.clear();
    scene.Destroy(&settings->Object());  // without settings every layer meets again
    scene.Tick(FRAME);
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"zone enter other/sphere"}));
}

TEST_F(PhysicsTest, ALayerTheControllerDoesNotMeetDoesNotBlockIt) {
    PhysicsSettings rules;
    rules.SetLayers({Rule(9, {}, {4})});
    scene.GetPhysics().SetLayerMatrix(rules.Matrix());
    Box("wall", Vec3(1.5f, 1, 0), Vec3(0.5f, 2, 4), 0);
    Box("ghost wall", Vec3(-1.5f, 1, 0), Vec3(0.5f, 2, 4), 4);
    SceneObject* soldier = scene.CreateObject("soldier");
    soldier->SetLayer(9);
    auto* controller = soldier->AddComponent<CharacterController>();
    controller->SetCenter(Vec3(0, 1, 0));
    scene.Tick(FRAME);
    controller->Move(Vec3(3, 0, 0));
    EXPECT_LT(soldier->Position().x, 1.0f);  // the wall on layer 0 stops him
    soldier->SetPosition(Vec3(0.0f));
    scene.Tick(FRAME);
    controller->Move(Vec3(-3, 0, 0));
    EXPECT_NEAR(soldier->Position().x, -3.0f, 1e-3f);  // the one on layer 4 does not
}

TEST(LayerMatrixTest, RulesAreSymmetricAndBothSidesCount) {
    PhysicsSettings settings;
    settings.SetLayers({Rule(12, {9, 11}, {11}), Rule(9, {}, {5})});
    const LayerMatrix m = settings.Matrix();
    EXPECT_TRUE(m.Meets(12, 9));
    EXPECT_TRUE(m.Meets(9, 12));
    EXPECT_FALSE(m.Meets(12, 11));  // listed, then ignored
    EXPECT_FALSE(m.Meets(11, 12));
    EXPECT_FALSE(m.Meets(12, 12));  // not listed: not even itself
    EXPECT_FALSE(m.Meets(5, 9));    // ruled out from the other side
    EXPECT_TRUE(m.Meets(5, 6));
    EXPECT_TRUE(m.Meets(-1, 12));  // outside 0..31: meets everything
    EXPECT_TRUE(m.Meets(12, 40));
}

// Deactivates whatever enters, and the first time spawns a small trigger beside it.
struct Bouncer : Component {
    std::vector<std::string>* log;
    bool spawned = false;
    explicit Bouncer(std::vector<std::string>* out) : log(out) {}
    void OnTriggerEnter(Collider& other) override {
        log->push_back(Object().Name() + " bounces " + other.Object().Name());
        other.Object().SetActive(false);
        if (spawned) return;
        spawned = true;
        SceneObject* late = GetScene().CreateObject("late");
        late->SetPosition(Vec3(0.7f, 0, 0));
        auto* c = late->AddComponent<SphereCollider>();
        c->SetIsTrigger(true);
        c->SetRadius(0.3f);
        late->AddComponent<TriggerLog>(log);
    }
};

TEST_F(PhysicsTest, CallbacksMayDeactivateAndAddColliders) {
    // Both triggers overlap the ball; the first deactivates it, so the second never hears of it.
    SceneObject* first = Sphere("first", Vec3(-0.7f, 0, 0), 0.6f, true);
    first->AddComponent<Bouncer>(&log);
    Trigger("second", Vec3(0.7f, 0, 0), 0.6f);
    SceneObject* ball = Sphere("ball", Vec3(10, 0, 0), 0.5f);
    scene.Tick(FRAME);
    ball->SetPosition(Vec3(0.0f));
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"first bounces ball"}));
    log.clear();
    // The trigger added inside the callback takes part from the next step.
    scene.Tick(FRAME);
    EXPECT_EQ(log, (std::vector<std::string>{"second enter late/sphere", "late enter second/sphere"}));
}

// --- sphere queries ------------------------------------------------------------------------

struct QueryCase {
    const char* name;
    Vec3 centre;
    float radius;
    uint32_t mask;
    TriggerQuery triggers;
    std::vector<std::string> expected;
};

void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class OverlapSphereTest : public PhysicsTest, public ::testing::WithParamInterface<QueryCase> {
protected:
    void SetUp() override {
        // Created out of spatial order, so the creation order shows in the answers.
        Sphere("enemyB", Vec3(2, 0, 0), 0.5f, false, 11);
        Box("wall", Vec3(-3, 0, 0), Vec3(1, 2, 1), 0);
        Sphere("enemyA", Vec3(1, 0, 0), 0.5f, false, 11);
        Sphere("soldier", Vec3(0, 0, 1), 0.5f, false, 9);
        Sphere("pickup", Vec3(0, 0, -1), 0.5f, true, 9);
        SceneObject* hidden = Sphere("hidden", Vec3(0.0f), 0.5f, false, 11);
        hidden->SetActive(false);
        SceneObject* plank = Box("plank", Vec3(0, 0, 6.5f), Vec3(1, 1, 1), 0);
        plank->SetLocalScale(Vec3(8, 1, 1));
        plank->SetEulerAngles(Vec3(0, 90, 0));  // now 8 m long along z: from z = 2.5 to z = 10.5
        scene.Tick(FRAME);
    }
};

TEST_P(OverlapSphereTest, ListsTheOverlappingCollidersInCreationOrder) {
    const QueryCase& q = GetParam();
    EXPECT_EQ(Names(scene.GetPhysics().OverlapSphere(q.centre, q.radius, q.mask, q.triggers)), q.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, OverlapSphereTest,
    ::testing::Values(
        QueryCase{"AllLayers", Vec3(0.0f), 2.0f, ALL_LAYERS, TriggerQuery::Include,
                  {"enemyB/sphere", "enemyA/sphere", "soldier/sphere", "pickup/sphere"}},
        QueryCase{"EnemyLayerOnly", Vec3(0.0f), 2.0f, LayerMask::Of(11), TriggerQuery::Include,
                  {"enemyB/sphere", "enemyA/sphere"}},
        QueryCase{"TwoLayers", Vec3(0.0f), 2.0f, LayerMask::Of({9, 11}), TriggerQuery::Include,
                  {"enemyB/sphere", "enemyA/sphere", "soldier/sphere", "pickup/sphere"}},
        QueryCase{"TriggersIgnored", Vec3(0.0f), 2.0f, ALL_LAYERS, TriggerQuery::Ignore,
                  {"enemyB/sphere", "enemyA/sphere", "soldier/sphere"}},
        QueryCase{"EmptyMask", Vec3(0.0f), 5.0f, 0, TriggerQuery::Include, {}},
        QueryCase{"BoxCornerIsNotASphere", Vec3(-2.0f, 1.5f, 0.0f), 0.6f, ALL_LAYERS, TriggerQuery::Include, {}},
        QueryCase{"BoxFace", Vec3(-2.0f, 0.0f, 0.0f), 0.6f, ALL_LAYERS, TriggerQuery::Include, {"wall/box"}},
        QueryCase{"RotatedScaledBox", Vec3(0, 0, 9.5f), 0.2f, ALL_LAYERS, TriggerQuery::Include, {"plank/box"}},
        QueryCase{"BesideRotatedBox", Vec3(1.2f, 0, 9.5f), 0.5f, ALL_LAYERS, TriggerQuery::Include, {}},
        QueryCase{"NegativeRadius", Vec3(0.0f), -1.0f, ALL_LAYERS, TriggerQuery::Include, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, QueriesSeeCollidersWhereTheLastStepPutThem) {
    SceneObject* ball = Sphere("ball", Vec3(0.0f), 0.5f);  // placed on entry
    EXPECT_EQ(scene.GetPhysics().OverlapSphere(Vec3(0.0f), 0.1f).size(), 1u);
    ball->SetPosition(Vec3(5, 0, 0));
    EXPECT_EQ(scene.GetPhysics().OverlapSphere(Vec3(0.0f), 0.1f).size(), 1u);
    scene.Tick(FRAME);
    EXPECT_TRUE(scene.GetPhysics().OverlapSphere(Vec3(0.0f), 0.1f).empty());
    EXPECT_EQ(scene.GetPhysics().OverlapSphere(Vec3(5, 0, 0), 0.1f).size(), 1u);
}

TEST_F(PhysicsTest, KinematicBodyMarksTheCollidersOfItsObject) {
    SceneObject* crate = Box("crate", Vec3(0.0f), Vec3(1.0f));
    SceneObject* lid = Box("lid", Vec3(0, 1, 0), Vec3(1.0f));
    lid->SetParent(crate);
    EXPECT_FALSE(lid->GetComponent<BoxCollider>()->IsKinematic());
    auto* body = crate->AddComponent<KinematicBody>();
    EXPECT_TRUE(crate->GetComponent<BoxCollider>()->IsKinematic());
    EXPECT_TRUE(lid->GetComponent<BoxCollider>()->IsKinematic());
    body->SetEnabled(false);
    EXPECT_FALSE(lid->GetComponent<BoxCollider>()->IsKinematic());
}

}  // namespace
