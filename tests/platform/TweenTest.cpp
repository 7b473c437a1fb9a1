/*
 * Checks the easing curves, then tweens and sequences as a ticking scene plays them. The fixture
 * owns the scene; a test sets a tween on a Gauge or a scene object, moves game time on with RunTo
 * or single ticks, and compares the value reached and the callbacks that ran. RunTo takes a point
 * on the scene's clock rather than a span, so a test that loops adds its own start time. Frames of
 * a quarter or an eighth of a second let many checks do with little or no tolerance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.h"
#include "platform/Tween.h"

using namespace Platform;

namespace {

// A float owned by a scene object, so that tweens on it can die with the object.
struct Gauge {
    Scene& scene;
    SceneObject* owner;
    float value = 0.0f;
    explicit Gauge(Scene& s, float v = 0.0f) : scene(s), owner(s.CreateObject("gauge")), value(v) {}
    // Makes a tween that reads and writes value through this gauge's address and is tied to owner.
    // The gauge must therefore not be moved, nor go out of scope while the scene still ticks such
    // a tween.
    Tween To(float end, float seconds) {
        return Tweens::Float(scene, *owner, [this] { return value; }, [this](float v) { value = v; }, end, seconds);
    }
};

class TweenTest : public ::testing::Test {
protected:
    // Ticks until game time reaches `seconds` with frames of `dt` (dyadic, so times are exact).
    void RunTo(double seconds, float dt = 0.125f) {
        while (scene.GetTime().time + 1e-9 < seconds) scene.Tick(dt);
    }
    Scene scene;
    std::vector<std::string> trace;
};

TEST(EaseTest, CurvesAtChosenPoints) {
    struct Case {
        Ease ease;
        float at25, at50, at75;
    };
    // For OutQuad, 1 - (1 - t)^2 at 0.25 is 1 - 0.5625 = 0.4375; for InCirc, 1 - sqrt(1 - t^2) at
    // 0.5 is 1 - 0.8660254 = 0.1339746.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.5f, 0.75f},
        {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
        {Ease::InCirc, 0.0317542f, 0.1339746f, 0.3385622f},
        {Ease::InBounce, 0.0273438f, 0.234375f, 0.5273438f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(EaseValue(c.ease, 0.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.25f), c.at25, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.at50, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 0.75f), c.at75, 1e-5f);
        EXPECT_NEAR(EaseValue(c.ease, 1.0f), 1.0f, 1e-6f);
        // Out-of-range progress is clamped, never extrapolated.
        EXPECT_FLOAT_EQ(EaseValue(c.ease, -1.0f), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 2.0f), 1.0f, 1e-6f);
    }
    EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

TEST_F(TweenTest, ValueFollowsTheCurveAndEndsExactly) {
    for (const Ease ease : {Ease::Linear, Ease::InBounce, Ease::InCirc, Ease::OutQuad}) {
        SCOPED_TRACE(static_cast<int>(ease));
        Gauge g(scene, 2.0f);
        // The scene and its clock are shared by the four rounds, so each measures from its own
        // start.
        const double t0 = scene.GetTime().time;
        int completions = 0;
        Tween t = g.To(10.0f, 1.0f).SetEase(ease).OnComplete([&] { ++completions; });
        for (const float at : {0.25f, 0.5f, 0.75f}) {
            RunTo(t0 + at, 0.25f);
            // The start is 2 and the span 8: at 0.25 the linear curve gives 4, OutQuad 2 + 8 *
            // 0.4375 = 5.5.
            EXPECT_NEAR(g.value, 2.0f + 8.0f * EaseValue(ease, at), 1e-4f);
            EXPECT_TRUE(t.IsActive());
        }
        RunTo(t0 + 1.0, 0.25f);
        EXPECT_EQ(g.value, 10.0f);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(t.IsActive());
        RunTo(t0 + 2.0, 0.25f);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, DefaultCurveIsOutQuad) {
    Gauge g(scene);
    g.To(1.0f, 1.0f);
    RunTo(0.5, 0.25f);
    EXPECT_NEAR(g.value, 0.75f, 1e-5f);
}

// A tween made in Update has progress 0 in that frame's tween phase and ends in the first
// frame whose game time reaches its start plus its duration.
struct StartsTween : Component {
    Gauge* gauge = nullptr;
    std::vector<float>* seen = nullptr;
    int* completedAtFrame = nullptr;
    bool done = false;
    void Update() override {
        if (done) return;
        done = true;
        gauge->To(1.0f, 0.3f).SetEase(Ease::Linear).OnComplete([this] {
            *completedAtFrame = static_cast<int>(GetScene().GetTime().frameCount);
        });
    }
    // Records what the tween phase of the same frame left behind: the test below expects 1/3 in
    // the second frame, which needs the tweens to advance between Update and LateUpdate.
    void LateUpdate() override { seen->push_back(gauge->value); }
};

TEST_F(TweenTest, ClockStartsWhenTheTweenIsCreated) {
    Gauge g(scene);
    std::vector<float> seen;
    int completedAt = 0;
    auto* c = scene.CreateObject("starter")->AddComponent<StartsTween>();
    // Set before the first tick, because the hooks use these pointers unchecked.
    c->gauge = &g;
    c->seen = &seen;
    c->completedAtFrame = &completedAt;
    for (int i = 0; i < 6; ++i) scene.Tick(0.1f);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[0], 0.0f);
    // The tween was made in frame 1 at 0.1 s, so frame 2 at 0.2 s is 0.1 / 0.3 of the way.
    EXPECT_NEAR(seen[1], 1.0f / 3.0f, 1e-4f);
    EXPECT_NEAR(seen[2], 2.0f / 3.0f, 1e-4f);
    EXPECT_EQ(seen[3], 1.0f);
    EXPECT_EQ(completedAt, 4);  // created at 0.1 s, due at 0.4 s
}

TEST_F(TweenTest, ZeroDurationCompletesInTheNextTweenPhase) {
    SceneObject* o = scene.CreateObject("o");
    int completions = 0;
    Tweens::Scale(*o, Vec3(0.0f), 0.0f).OnComplete([&] { ++completions; });
    // Even with no duration the value isn't written at creation, so a callback attached in the
    // same statement is not missed.
    EXPECT_EQ(o->LocalScale(), Vec3(1.0f));
    scene.Tick(0.02f);
    EXPECT_EQ(o->LocalScale(), Vec3(0.0f));
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillStopsWithoutCallback) {
    Gauge g(scene);
    int completions = 0;
    Tween t = g.To(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    RunTo(0.5);
    t.Kill();
    RunTo(2.0);
    EXPECT_FLOAT_EQ(g.value, 0.5f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
    Tween empty;  // an empty handle ignores everything
    empty.SetEase(Ease::InCirc).OnComplete([] {}).Kill();
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(scene.Tweens().Count(), 0u);
}

TEST_F(TweenTest, ANewTweenDoesNotCancelARunningOne) {
    Gauge g(scene);
    std::vector<std::string> done;
    g.To(10.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done.push_back("first"); });
    RunTo(0.5);
    EXPECT_FLOAT_EQ(g.value, 5.0f);
    // The second one starts from 5 and, being created later, writes last every frame.
    g.To(0.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done.push_back("second"); });
    RunTo(0.75);
    // A quarter of the way from 5 to 0 is 3.75; the first tween alone would be at 7.5.
    EXPECT_FLOAT_EQ(g.value, 3.75f);
    RunTo(1.0);
    EXPECT_FLOAT_EQ(g.value, 2.5f);  // the first completed at 10, the second overwrote it
    EXPECT_EQ(done, std::vector<std::string>{"first"});
    RunTo(1.5);
    EXPECT_EQ(g.value, 0.0f);
    EXPECT_EQ(done, (std::vector<std::string>{"first", "second"}));
}

TEST_F(TweenTest, EqualScaleTweensLetTheLaterCallDecide) {
    SceneObject* arrow = scene.CreateObject("arrow");
    arrow->SetLocalScale(Vec3(0.0f));
    Tweens::Scale(*arrow, Vec3(1.0f), 0.35f);
    RunTo(0.125);
    Tweens::Scale(*arrow, Vec3(0.0f), 0.35f);
    // The first tween is due at 0.35, the second at 0.125 + 0.35 = 0.475. The frames at 0.375 and
    // 0.5 are the first to reach those times, so the shrinking tween also finishes last.
    RunTo(1.0);
    EXPECT_EQ(arrow->LocalScale(), Vec3(0.0f));
}

TEST_F(TweenTest, SequenceAppendAndJoinTiming) {
    Gauge x(scene), y(scene);
    // a: x 0 -> 1 over 0.25; b joins a: y 0 -> 1 over 0.5; c after both: x from where a left it to 3 over 0.25.
    Sequence s = Tweens::NewSequence(scene);
    // Append starts a step at the sequence's current end and Join at the start of the step before
    // it, so a runs from 0 to 0.25, b from 0 to 0.5 and c from 0.5 to 0.75: c waits for b, the
    // longer one.
    s.Append(x.To(1.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("a"); }))
        .Join(y.To(1.0f, 0.5f).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("b"); }))
        .Append(x.To(3.0f, 0.25f).SetEase(Ease::Linear).OnComplete([&] { trace.push_back("c"); }))
        .OnComplete([&] { trace.push_back("sequence"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    // The appended tweens do not play on their own: nothing moves before the first frame.
    EXPECT_EQ(x.value, 0.0f);

    struct Row {
        double time;
        float x, y;
        std::vector<std::string> trace;
    };
    // At 0.625 c is halfway from 1, where a left x, to 3, hence 2. At 0.75 the last step's
    // callback comes before the sequence's own.
    const Row rows[] = {
        {0.125, 0.5f, 0.25f, {}},
        {0.25, 1.0f, 0.5f, {"a"}},
        {0.375, 1.0f, 0.75f, {"a"}},
        {0.5, 1.0f, 1.0f, {"a", "b"}},
        {0.625, 2.0f, 1.0f, {"a", "b"}},
        {0.75, 3.0f, 1.0f, {"a", "b", "c", "sequence"}},
    };
    for (const Row& r : rows) {
        RunTo(r.time);
        SCOPED_TRACE(r.time);
        EXPECT_FLOAT_EQ(x.value, r.x);
        EXPECT_FLOAT_EQ(y.value, r.y);
        EXPECT_EQ(trace, r.trace);
    }
    EXPECT_FALSE(s.IsActive());
    RunTo(1.5);
    EXPECT_EQ(trace.size(), 4u);
}

TEST_F(TweenTest, SequenceStepReadsItsStartWhenItsTurnComesEvenInALongFrame) {
    Gauge x(scene);
    Sequence s = Tweens::NewSequence(scene);
    s.Append(x.To(1.0f, 0.1f).SetEase(Ease::Linear)).Append(x.To(2.0f, 0.1f).SetEase(Ease::Linear));
    x.value = 5.0f;  // the sequence reads its first start in its first frame
    scene.Tick(0.15f);  // one frame jumps over the first step into the second
    // The first step ends at 1, the second reads that 1 as its start, and the remaining 0.05 of
    // its 0.1 s takes it halfway to 2. Had it read its start when appended, it would be halfway
    // from 0 to 2, at 1.
    EXPECT_FLOAT_EQ(x.value, 1.5f);
    EXPECT_TRUE(s.IsActive());
    scene.Tick(0.15f);
    EXPECT_EQ(x.value, 2.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, JoinWithoutPreviousItemStartsAtZeroAndBadAppendsAreIgnored) {
    Gauge x(scene), y(scene);
    Tween lone = y.To(1.0f, 0.25f).SetEase(Ease::Linear);
    Sequence s = Tweens::NewSequence(scene);
    s.Join(x.To(1.0f, 0.5f).SetEase(Ease::Linear)).Join(lone);
    Sequence other = Tweens::NewSequence(scene);
    other.Append(lone).Append(Tween());  // already in a sequence; empty handle
    EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
    RunTo(0.25);
    EXPECT_FLOAT_EQ(x.value, 0.5f);
    EXPECT_FLOAT_EQ(y.value, 1.0f);
}

TEST_F(TweenTest, KilledSequenceRunsNoCallbacks) {
    Gauge x(scene);
    Sequence s = Tweens::NewSequence(scene);
    Tween step = x.To(1.0f, 0.5f).OnComplete([&] { trace.push_back("step"); });
    s.Append(step).OnComplete([&] { trace.push_back("sequence"); });
    RunTo(0.25);
    s.Kill();
    // Killing the sequence in the middle of its step kills the step too, so neither callback gets
    // to run.
    EXPECT_FALSE(step.IsActive());
    RunTo(1.0);
    EXPECT_TRUE(trace.empty());
}

TEST_F(TweenTest, TweenDiesSilentlyWithItsTarget) {
    SceneObject* o = scene.CreateObject("barrier");
    Gauge g(scene);
    Tween scale = Tweens::Scale(*o, Vec3(0.0f), 1.0f).OnComplete([&] { trace.push_back("scale"); });
    // The gauge itself stays on the stack; this tween ends because the scene object it is tied to
    // is destroyed.
    Tween fade = g.To(1.0f, 1.0f).OnComplete([&] { trace.push_back("fade"); });
    Sequence s = Tweens::NewSequence(scene);
    SceneObject* walker = scene.CreateObject("walker");
    s.Append(Tweens::Move(*walker, Vec3(1.0f), 0.25f)).Append(Tweens::Move(*walker, Vec3(2.0f), 0.25f));
    s.OnComplete([&] { trace.push_back("sequence"); });
    // The first of walker's moves is done by now and the second is not, so the sequence is cut
    // short with work left.
    RunTo(0.25);
    scene.Destroy(o);
    scene.Destroy(g.owner);
    scene.Destroy(walker);
    EXPECT_FALSE(scale.IsActive());  // its destruction is due: it is as good as gone
    RunTo(2.0);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(scene.Tweens().Count(), 0u);
    // Handles outlive everything and stay harmless.
    scale.Kill();
    s.Kill();
}

TEST_F(TweenTest, DelayedDestructionLetsTheTweenRunUntilThen) {
    SceneObject* o = scene.CreateObject("barrier");
    int completions = 0;
    // Due at 0.375, before the object goes at 0.5; a destruction that is only scheduled must not
    // stop the tween early.
    Tweens::Scale(*o, Vec3(0.0f), 0.375f).OnComplete([&] { ++completions; });
    scene.Destroy(o, 0.5f);
    RunTo(1.0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksMayStartTweens) {
    Gauge g(scene);
    // Each completion starts the next leg; legs made inside the tween phase start at progress 0.
    std::function<void(int)> leg = [&](int n) {
        if (n == 3) return;
        // n is copied because this call has returned by the time the callback runs; g and leg are
        // locals of the test and outlive the ticks.
        g.To(static_cast<float>(n + 1), 0.25f).SetEase(Ease::Linear).OnComplete([&, n] {
            trace.push_back("leg" + std::to_string(n));
            // These aim at the value already reached and are created before the next leg, so the
            // leg writes after them and its value is what remains.
            for (int i = 0; i < 20; ++i) g.To(g.value, 1.0f);  // grow the list mid-advance
            leg(n + 1);
        });
    };
    leg(0);
    RunTo(0.25);
    EXPECT_EQ(g.value, 1.0f);
    RunTo(0.375);
    EXPECT_FLOAT_EQ(g.value, 1.5f);
    RunTo(0.75);
    EXPECT_EQ(g.value, 3.0f);
    EXPECT_EQ(trace, (std::vector<std::string>{"leg0", "leg1", "leg2"}));
}

TEST_F(TweenTest, MovesAndRotationsReachTheirEnds) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->SetLocalPosition(Vec3(10.0f, 0.0f, 0.0f));
    SceneObject* child = scene.CreateObject("child", parent);
    Tweens::Move(*child, Vec3(0.0f, 1.0f, 0.0f), 0.5f).SetEase(Ease::Linear);
    SceneObject* other = scene.CreateObject("other", parent);
    Tweens::LocalMove(*other, Vec3(0.0f, 2.0f, 0.0f), 0.5f);
    const Quat end = Math::FromEuler(Vec3(0.0f, 90.0f, 0.0f));
    Tweens::Rotate(*other, end, 0.5f).SetEase(Ease::Linear);
    RunTo(0.25);
    // Move works in world space: the child starts at the parent's (10, 0, 0), so halfway to (0, 1,
    // 0) is (5, 0.5, 0).
    EXPECT_NEAR(glm::length(child->Position() - Vec3(5.0f, 0.5f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_NEAR(Math::Angle(other->Rotation(), Math::FromEuler(Vec3(0.0f, 45.0f, 0.0f))), 0.0f, 0.05f);
    RunTo(0.5);
    EXPECT_NEAR(glm::length(child->Position() - Vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(other->LocalPosition(), Vec3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(Math::Angle(other->Rotation(), end), 0.0f, 0.05f);
}

TEST_F(TweenTest, LookAtTurnsAboutTheVerticalAxisOnly) {
    struct Case {
        float startYaw;
        Vec3 point;
        float midYaw, endYaw;  // headings halfway (linear) and at the end
    };
    // Seen from the origin, the heading is the angle of x against z. For the second case atan2(-1,
    // -10) is about -174.29 degrees, the same as 185.71, so the turn from 170 is 15.71 degrees and
    // its middle 177.855.
    const Case cases[] = {
        {30.0f, {10.0f, 5.0f, 0.0f}, 60.0f, 90.0f},    // point above: no pitch toward it
        {170.0f, {-1.0f, -3.0f, -10.0f}, 177.8553f, 185.7106f},  // the short way across 180
        {0.0f, {0.0f, 7.0f, 0.0f}, 0.0f, 0.0f},         // straight above: nothing to turn
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.startYaw);
        SceneObject* o = scene.CreateObject("figure");
        o->SetEulerAngles(Vec3(20.0f, c.startYaw, 0.0f));  // a pitched body keeps its pitch
        const double t0 = scene.GetTime().time;
        Tweens::LookAt(*o, c.point, 0.5f).SetEase(Ease::Linear);
        RunTo(t0 + 0.25);
        // DeltaAngle compares headings modulo a full turn, so it doesn't matter whether 185.71
        // comes back as -174.29.
        EXPECT_NEAR(Math::DeltaAngle(o->EulerAngles().y, c.midYaw), 0.0f, 0.01f);
        RunTo(t0 + 0.5);
        const Vec3 e = o->EulerAngles();
        EXPECT_NEAR(Math::DeltaAngle(e.y, c.endYaw), 0.0f, 0.01f);
        EXPECT_NEAR(Math::DeltaAngle(e.x, 20.0f), 0.0f, 0.01f);
        EXPECT_NEAR(Math::DeltaAngle(e.z, 0.0f), 0.0f, 0.01f);
    }
}

}  // namespace

namespace {

TEST_F(TweenTest, FinishedTweensLetGoOfTheirCaptures) {
    Gauge g(scene);
    auto token = std::make_shared<int>(0);
    Tween t = g.To(1.0f, 0.25f).OnComplete([token] { ++*token; });
    Sequence s = Tweens::NewSequence(scene);
    // The callback holds the sequence's own handle, a cycle that could keep token alive unless
    // finishing drops the callbacks.
    s.Append(g.To(2.0f, 0.25f).OnComplete([token] {})).OnComplete([token, s] {});  // holds its own handle
    RunTo(1.0);
    EXPECT_EQ(*token, 1);
    // Only the local copy is left, though t and s are still in scope.
    EXPECT_EQ(token.use_count(), 1);
}

}  // namespace
