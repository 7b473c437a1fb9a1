#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "platform/Scene.h"

using namespace Platform;

namespace {

std::vector<std::string> g_trace;

struct Tracer : Component {
    std::string id;
    explicit Tracer(std::string id = "t") : id(std::move(id)) {}
    void Awake() override { g_trace.push_back(id + ".Awake"); }
    void OnEnable() override { g_trace.push_back(id + ".OnEnable"); }
    void OnDisable() override { g_trace.push_back(id + ".OnDisable"); }
    void Start() override { g_trace.push_back(id + ".Start"); }
    void Update() override { g_trace.push_back(id + ".Update"); }
    void LateUpdate() override { g_trace.push_back(id + ".LateUpdate"); }
    void OnDestroy() override { g_trace.push_back(id + ".OnDestroy"); }
};

struct Spawner : Component {
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        GetScene().CreateObject("child")->AddComponent<Tracer>("late");
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { g_trace.clear(); }
    Scene scene;
};

TEST_F(SceneTest, FirstFrameOrderAndLateInstantiation) {
    scene.CreateObject("a")->AddComponent<Tracer>("a");
    scene.CreateObject("b")->AddComponent<Tracer>("b");
    scene.CreateObject("s")->AddComponent<Spawner>();
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    g_trace.clear();
    scene.Tick(0.02f);
    // Starts in creation order before any update; the object created in Update wakes at once
    // but gets its first frame only in the next frame.
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "late.Awake",
                                                 "late.OnEnable", "a.LateUpdate", "b.LateUpdate"}));
    g_trace.clear();
    scene.Tick(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"late.Start", "a.Update", "b.Update", "late.Update",
                                                 "a.LateUpdate", "b.LateUpdate", "late.LateUpdate"}));
}

TEST_F(SceneTest, InactiveObjectsWakeWhenActivated) {
    SceneObject* o = scene.CreateObject("o");
    o->SetActive(false);
    o->AddComponent<Tracer>("o");
    scene.Tick(0.02f);
    EXPECT_TRUE(g_trace.empty());
    o->SetActive(true);
    scene.Tick(0.02f);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"o.Awake", "o.OnEnable", "o.Start", "o.Update", "o.LateUpdate"}));
    g_trace.clear();
    o->SetActive(false);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"o.OnDisable"}));
}

TEST_F(SceneTest, DestructionAtEndOfFrameWithChildren) {
    SceneObject* parent = scene.CreateObject("parent");
    auto* t = parent->AddComponent<Tracer>("p");
    SceneObject* child = scene.CreateObject("child", parent);
    child->AddComponent<Tracer>("c");
    Ref<SceneObject> parentRef(parent), childRef(child);
    Ref<Tracer> tracerRef(t);
    scene.Tick(0.02f);
    g_trace.clear();

    scene.Destroy(parent);
    EXPECT_TRUE(parentRef);          // still answers until the end of the frame
    EXPECT_EQ(parent->Name(), "parent");
    EXPECT_TRUE(parent->IsDestroying());
    EXPECT_TRUE(child->IsDestroying());
    scene.Tick(0.02f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(tracerRef);
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "c.OnDestroy"), g_trace.end());
    scene.Destroy(parentRef.Get());  // empty ref: ignored
}

// Leaves something behind when it goes: a wreck under its own object, or the object handed to
// it, made from inside OnDestroy while that whole tree is on its way out.
struct WreckMaker : Component {
    SceneObject* reparent = nullptr;  // moved under this component's object instead, when set
    Ref<SceneObject>* made = nullptr;  // the test's own handle, which outlives this component
    void OnDestroy() override {
        if (reparent) {
            reparent->SetParent(&Object());
            *made = Ref<SceneObject>(reparent);
        } else {
            *made = Ref<SceneObject>(GetScene().CreateObject("wreck", &Object()));
            (*made)->AddComponent<Tracer>("wreck");
        }
    }
};

// A child that joins a tree while the tree is being destroyed goes with it, rather than keep a
// parent pointer into freed memory.
TEST_F(SceneTest, ChildJoiningADyingTreeInOnDestroyGoesWithIt) {
    for (const bool moveSurvivor : {false, true}) {
        Scene s;
        SceneObject* root = s.CreateObject("root");
        auto* maker = s.CreateObject("maker", root)->AddComponent<WreckMaker>();
        SceneObject* survivor = s.CreateObject("survivor");
        Ref<SceneObject> made;
        maker->made = &made;
        if (moveSurvivor) maker->reparent = survivor;
        s.Tick(0.02f);
        s.Destroy(root);
        s.Tick(0.02f);
        EXPECT_FALSE(made) << "moved survivor: " << moveSurvivor;
        EXPECT_EQ(s.ObjectCount(), moveSurvivor ? 0u : 1u) << "moved survivor: " << moveSurvivor;
        s.Tick(0.02f);
    }
}

// Kills in rounds, as a fight has them: whatever lives on keeps its turn in the hooks, its place
// among the roots and in the type queries, however many went before it (the scene's lists keep
// the freed ones' places until half of them are free, then close up).
struct KillRounds {
    const char* name;
    std::vector<std::vector<int>> rounds;  // per round, the objects destroyed (by number)
    int bornAfter;                         // objects made after the last round
};

class SceneKillTest : public SceneTest, public ::testing::WithParamInterface<KillRounds> {};

TEST_P(SceneKillTest, SurvivorsKeepTheirOrderEverywhere) {
    constexpr int COUNT = 12;
    std::vector<SceneObject*> made;
    std::vector<std::string> alive;
    const auto make = [&](const std::string& id) {
        SceneObject* o = scene.CreateObject(id);
        o->AddComponent<Tracer>(id);
        scene.CreateObject(id + " child", o)->AddComponent<Tracer>(id + " child");
        made.push_back(o);
        alive.push_back(id);
    };
    for (int i = 0; i < COUNT; ++i) make(std::to_string(i));
    scene.Tick(0.02f);
    EXPECT_EQ(scene.FindObjectsOfType<Tracer>().size(), static_cast<std::size_t>(COUNT * 2));  // the index now keeps up
    for (const std::vector<int>& round : GetParam().rounds) {
        for (const int i : round) {
            scene.Destroy(made[static_cast<std::size_t>(i)]);
            std::erase(alive, std::to_string(i));
        }
        scene.Tick(0.02f);
    }
    for (int i = 0; i < GetParam().bornAfter; ++i) make("new " + std::to_string(i));
    scene.Tick(0.02f);

    std::vector<std::string> updates, tracers, roots, expectedTracers;
    g_trace.clear();
    scene.Tick(0.02f);
    for (const std::string& line : g_trace)
        if (line.ends_with(".Update")) updates.push_back(line.substr(0, line.size() - 7));
    for (const Tracer* t : scene.FindObjectsOfType<Tracer>()) tracers.push_back(t->id);
    for (const SceneObject* o : scene.Roots()) roots.push_back(o->Name());
    for (const std::string& id : alive) expectedTracers.insert(expectedTracers.end(), {id, id + " child"});
    EXPECT_EQ(updates, expectedTracers);
    EXPECT_EQ(tracers, expectedTracers);
    EXPECT_EQ(roots, alive);
    EXPECT_EQ(scene.ObjectCount(), alive.size() * 2);
    EXPECT_EQ(scene.Find(alive.back() + "/" + alive.back() + " child")->Name(), alive.back() + " child");
}

INSTANTIATE_TEST_SUITE_P(
    Rounds, SceneKillTest,
    ::testing::Values(KillRounds{"first", {{0}}, 0}, KillRounds{"last", {{11}}, 0},
                      KillRounds{"everyOther", {{0, 2, 4, 6, 8, 10}}, 0},
                      KillRounds{"mostThenNew", {{1, 2, 3}, {4, 5, 6, 7, 8}, {9, 0}}, 3},
                      KillRounds{"oneByOneThenNew", {{3}, {7}, {0}, {11}, {5}, {1}, {9}, {2}}, 4}),
    [](const ::testing::TestParamInfo<KillRounds>& info) { return std::string(info.param.name); });

TEST_F(SceneTest, DelayedDestruction) {
    SceneObject* o = scene.CreateObject("o");
    Ref<SceneObject> ref(o);
    scene.Destroy(o, 0.5f);
    for (int i = 0; i < 24; ++i) scene.Tick(0.02f);  // 0.48 s
    EXPECT_TRUE(ref);
    EXPECT_FALSE(o->IsDestroying());
    scene.Tick(0.02f);  // 0.50 s
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, TagQueriesSeeActiveObjectsOnly) {
    SceneObject* a = scene.CreateObject("a");
    SceneObject* b = scene.CreateObject("b");
    SceneObject* c = scene.CreateObject("c");
    a->SetTag("Enemy");
    b->SetTag("Enemy");
    c->SetTag("Player");
    b->SetActive(false);
    EXPECT_EQ(scene.FindObjectsWithTag("Enemy"), (std::vector<SceneObject*>{a}));
    a->SetTag("Untagged");
    EXPECT_TRUE(scene.FindObjectsWithTag("Enemy").empty());
    EXPECT_EQ(scene.FindWithTag("Player"), c);
    scene.Destroy(c);
    scene.Tick(0.02f);
    EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

TEST_F(SceneTest, ReparentKeepsWorldPosition) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetPosition({10, 0, 0});
    parent->SetEulerAngles({0, 90, 0});
    SceneObject* o = scene.CreateObject("o");
    o->SetPosition({10, 0, 5});
    o->SetParent(parent);
    EXPECT_NEAR(glm::length(o->Position() - Vec3(10, 0, 5)), 0.0f, 1e-5f);
    // +z local of a parent turned 90 degrees is +x world; the object sits 5 m ahead of the world origin.
    EXPECT_NEAR(o->LocalPosition().x, -5.0f, 1e-5f);
    EXPECT_NEAR(glm::length(parent->Forward() - Vec3(1, 0, 0)), 0.0f, 1e-5f);
    o->SetParent(nullptr);
    EXPECT_NEAR(glm::length(o->Position() - Vec3(10, 0, 5)), 0.0f, 1e-5f);
    parent->SetParent(o);
    o->SetParent(parent);  // would make a loop: ignored
    EXPECT_EQ(o->Parent(), nullptr);
}

// The world transform is cached; after any change anywhere up the chain the child's world values
// must be those of the matrices multiplied afresh, and its stamp must have changed.
struct TransformChange {
    const char* name;
    void (*change)(SceneObject& root, SceneObject& middle, SceneObject& leaf, SceneObject& other);
};

void PrintTo(const TransformChange& c, std::ostream* os) { *os << c.name; }

class TransformCacheTest : public SceneTest, public ::testing::WithParamInterface<TransformChange> {};

TEST_P(TransformCacheTest, ChildFollowsEveryChangeAboveIt) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* middle = scene.CreateObject("middle", root);
    SceneObject* leaf = scene.CreateObject("leaf", middle);
    SceneObject* other = scene.CreateObject("other");
    root->SetPosition({1, 2, 3});
    middle->SetLocalPosition({0, 0, 4});
    middle->SetLocalEulerAngles({0, 30, 0});
    leaf->SetLocalPosition({2, 0, 0});
    other->SetPosition({-5, 0, 0});
    (void)leaf->Position();  // the cache is filled
    const uint64_t stamp = leaf->TransformStamp();
    const uint64_t otherStamp = other->TransformStamp();

    GetParam().change(*root, *middle, *leaf, *other);

    Mat4 expected(1.0f);
    for (SceneObject* o = leaf; o; o = o->Parent())
        expected = glm::scale(glm::translate(Mat4(1.0f), o->LocalPosition()) * glm::mat4_cast(o->LocalRotation()),
                              o->LocalScale()) *
                   expected;
    EXPECT_NEAR(glm::length(leaf->Position() - Vec3(expected[3])), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(leaf->TransformPoint(Vec3(0, 0, 1)) - Vec3(expected * Vec4(0, 0, 1, 1))), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(leaf->InverseTransformPoint(leaf->Position())), 0.0f, 1e-4f);
    EXPECT_NE(leaf->TransformStamp(), stamp);
    EXPECT_EQ(other->TransformStamp(), otherStamp);  // an object outside the chain is untouched
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TransformCacheTest,
    ::testing::Values(
        TransformChange{"RootMoves", [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) { r.SetPosition({7, 0, 0}); }},
        TransformChange{"RootTurns",
                        [](SceneObject& r, SceneObject&, SceneObject&, SceneObject&) { r.SetEulerAngles({0, 90, 0}); }},
        TransformChange{"MiddleScales",
                        [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) { m.SetLocalScale({2, 1, 3}); }},
        TransformChange{"MiddleTurnsTwiceBeforeAnyRead",
                        [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
                            m.SetLocalEulerAngles({0, 45, 0});
                            m.SetLocalRotation(Math::FromEuler({0, -60, 0}));
                        }},
        TransformChange{"LeafMovesInWorld",
                        [](SceneObject&, SceneObject&, SceneObject& l, SceneObject&) { l.SetPosition({0, 5, 0}); }},
        TransformChange{"ReadThenRootMoves",
                        [](SceneObject& r, SceneObject& m, SceneObject&, SceneObject&) {
                            (void)m.Position();  // the middle is clean again, the leaf still dirty
                            r.SetPosition({0, -3, 0});
                        }},
        TransformChange{"LeafReadBetweenTwoRootMoves",
                        [](SceneObject& r, SceneObject&, SceneObject& l, SceneObject&) {
                            r.SetPosition({0, -3, 0});
                            (void)l.Position();  // the chain is clean again: the next move marks it anew
                            r.SetEulerAngles({0, 45, 0});
                        }},
        TransformChange{"LeafReparentedWithoutKeepingWorld",
                        [](SceneObject& r, SceneObject&, SceneObject& l, SceneObject&) { l.SetParent(&r, false); }},
        TransformChange{"MiddleLeavesItsParent",
                        [](SceneObject&, SceneObject& m, SceneObject&, SceneObject&) {
                            m.SetParent(nullptr, false);
                        }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneTest, StampChangesWithEveryMoveAboveEvenUnread) {
    // A move marks no child that is dirty already, yet each move must still show in its stamp.
    SceneObject* root = scene.CreateObject("root");
    SceneObject* leaf = scene.CreateObject("leaf", scene.CreateObject("middle", root));
    (void)leaf->Position();
    std::vector<uint64_t> seen{leaf->TransformStamp()};
    for (int i = 1; i <= 3; ++i) {
        root->SetPosition({static_cast<float>(i), 0, 0});
        seen.push_back(leaf->TransformStamp());
    }
    EXPECT_EQ(leaf->TransformStamp(), seen.back());  // no move, no change
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "two moves showed the same stamp";
    EXPECT_NEAR(glm::length(leaf->Position() - Vec3(3, 0, 0)), 0.0f, 1e-6f);
}

TEST_F(SceneTest, ChildrenOfADestroyedParentKeepTheirWorldPlace) {
    // A child added under a dying parent in its OnDestroy is set loose where it stands.
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetPosition({3, 0, 0});
    parent->SetLocalScale(Vec3(2.0f));
    struct Adopter : Component {
        SceneObject* orphan = nullptr;
        void OnDestroy() override { orphan->SetParent(&Object(), false); }
    };
    // The orphan goes in the same frame's next round: it tells where it stood as it goes.
    struct Witness {
        bool heard = false;
        const SceneObject* parent = nullptr;
        Vec3 position{0.0f}, scale{0.0f};
    };
    SceneObject* orphan = scene.CreateObject("orphan");
    orphan->SetLocalPosition({1, 0, 0});
    Witness witness;
    struct Reporter : Component {
        Witness* to = nullptr;
        void OnDestroy() override {
            to->heard = true;
            to->parent = Object().Parent();
            to->position = Object().Position();
            to->scale = Object().LossyScale();
        }
    };
    orphan->AddComponent<Reporter>()->to = &witness;
    parent->AddComponent<Adopter>()->orphan = orphan;
    scene.Destroy(parent);
    scene.Tick(0.02f);
    ASSERT_TRUE(witness.heard);
    EXPECT_EQ(witness.parent, nullptr);
    EXPECT_NEAR(glm::length(witness.position - Vec3(5, 0, 0)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(witness.scale - Vec3(2.0f)), 0.0f, 1e-5f);
}

struct Waiter : Component {
    std::vector<double> resumedAt;
    float seconds = 1.5f;
    Routine Run(float wait) {
        resumedAt.push_back(GameTime());
        co_await Wait(wait);
        resumedAt.push_back(GameTime());
        co_await NextFrame();
        resumedAt.push_back(GameTime());
    }
    void Start() override { StartRoutine(Run(seconds)); }
    int ticks = 0;
    void Tick() { ++ticks; }
};

TEST_F(SceneTest, RoutineTimingAtAFixedFrameTime) {
    struct Case {
        float frame;
        float wait;
        double resumeAt;
    };
    for (const Case c : {Case{0.1f, 1.5f, 1.6}, Case{0.25f, 1.0f, 1.25}, Case{0.1f, 0.0f, 0.2}, Case{0.3f, 0.1f, 0.6}}) {
        Scene s;
        auto* w = s.CreateObject("w")->AddComponent<Waiter>();
        w->seconds = c.wait;
        for (int i = 0; i < 40; ++i) s.Tick(c.frame);
        ASSERT_EQ(w->resumedAt.size(), 3u);
        EXPECT_NEAR(w->resumedAt[0], c.frame, 1e-5);  // starts at once, in the first frame
        EXPECT_NEAR(w->resumedAt[1], c.resumeAt, 1e-4) << "frame " << c.frame << " wait " << c.wait;
        EXPECT_NEAR(w->resumedAt[2], c.resumeAt + c.frame, 1e-4);
    }
}

TEST_F(SceneTest, StoppedRoutinesAndDeadObjectsDoNotResume) {
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    scene.Tick(0.1f);
    EXPECT_EQ(scene.Routines().Count(w), 1);
    w->StopAllRoutines();
    EXPECT_EQ(scene.Routines().Count(w), 0);
    for (int i = 0; i < 30; ++i) scene.Tick(0.1f);
    EXPECT_EQ(w->resumedAt.size(), 1u);

    auto* w2 = scene.CreateObject("w2")->AddComponent<Waiter>();
    scene.Tick(0.1f);
    const void* owner = w2;  // compared, never dereferenced, once freed
    EXPECT_EQ(scene.Routines().Count(owner), 1);
    scene.Destroy(&w2->Object());
    scene.Tick(0.1f);
    EXPECT_EQ(scene.Routines().Count(owner), 0);  // the frame went with its object
    for (int i = 0; i < 30; ++i) scene.Tick(0.1f);
}

TEST_F(SceneTest, RepeatingCallsStartedTogetherSpreadOverTheirInterval) {
    // Thirty searches every 0.5 s started in one frame, at 60 frames a second: the first fires at
    // once, no frame fires more than two, and each still fires once per interval.
    constexpr int COUNT = 30;
    constexpr float FRAME_TIME = 1.0f / 60.0f;
    std::vector<Waiter*> waiters;
    for (int i = 0; i < COUNT; ++i) waiters.push_back(scene.CreateObject("w")->AddComponent<Waiter>());
    scene.Tick(FRAME_TIME);
    for (Waiter* w : waiters) w->InvokeRepeatingSpread(&Waiter::Tick, 0.5f);
    auto total = [&] {
        int sum = 0;
        for (const Waiter* w : waiters) sum += w->ticks;
        return sum;
    };
    int before = 0;
    int busiest = 0;
    for (int frame = 0; frame < 30; ++frame) {  // half a second
        scene.Tick(FRAME_TIME);
        if (frame == 0) {
            EXPECT_GE(waiters[0]->ticks, 1);
        }
        busiest = std::max(busiest, total() - before);
        before = total();
    }
    EXPECT_LE(busiest, 2);
    for (const Waiter* w : waiters) EXPECT_TRUE(w->ticks == 1 || w->ticks == 2) << w->ticks;  // the first again at 0.5 s
    // One started alone in a later frame fires at once.
    auto* late = scene.CreateObject("late")->AddComponent<Waiter>();
    late->InvokeRepeatingSpread(&Waiter::Tick, 0.5f);
    scene.Tick(FRAME_TIME);
    EXPECT_EQ(late->ticks, 1);
}

TEST_F(SceneTest, RepeatingCallsFireAndCancel) {
    auto* w = scene.CreateObject("w")->AddComponent<Waiter>();
    w->InvokeRepeating(&Waiter::Tick, 0.5f, 0.25f);
    for (int i = 0; i < 10; ++i) scene.Tick(0.1f);  // t = 1.0: fired at 0.5, 0.75, 1.0
    EXPECT_EQ(w->ticks, 3);
    EXPECT_TRUE(w->IsInvoking(&Waiter::Tick));
    w->CancelInvoke(&Waiter::Tick);
    for (int i = 0; i < 10; ++i) scene.Tick(0.1f);
    EXPECT_EQ(w->ticks, 3);
}

// The probe a benchmark sets hears each phase of a frame as it starts (the fixed steps' two once
// per step) and the frame's end; once unset it hears nothing.
TEST_F(SceneTest, FrameProbeHearsEveryPhaseInOrder) {
    using Phase = Scene::FramePhase;
    struct Case {
        float dt;
        int fixedSteps;  // of Time::FIXED_DELTA_TIME, 0.02 s
    };
    const Case cases[] = {{0.01f, 0}, {0.02f, 1}, {0.045f, 2}};
    for (const Case& c : cases) {
        Scene frames;
        std::vector<Phase> heard;
        frames.SetFrameProbe([](void* to, Phase p) { static_cast<std::vector<Phase>*>(to)->push_back(p); }, &heard);
        frames.Tick(c.dt);
        std::vector<Phase> expected{Phase::Starts};
        for (int i = 0; i < c.fixedSteps; ++i) expected.insert(expected.end(), {Phase::FixedHooks, Phase::Physics});
        expected.insert(expected.end(), {Phase::Update, Phase::Navigation, Phase::Routines, Phase::Tweens,
                                         Phase::LateUpdate, Phase::Destroy, Phase::End});
        EXPECT_EQ(heard, expected) << "a frame of " << c.dt << " s";
        frames.SetFrameProbe(nullptr, nullptr);
        frames.Tick(c.dt);
        EXPECT_EQ(heard.size(), expected.size()) << "a frame of " << c.dt << " s";
    }
}

}  // namespace
