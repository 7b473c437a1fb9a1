#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/Scene.h"
#include "platform/SceneObject.h"

namespace Platform {

namespace {
// Game time sums float frame times; a 0.35 s tween at 0.05 s frames must end at the frame
// whose time reads 0.34999999 (the same tolerance as the routines).
constexpr double TIME_EPSILON = 1e-5;

float OutBounce(float t) {
    constexpr float N = 7.5625f;
    constexpr float D = 2.75f;
    if (t < 1.0f / D) return N * t * t;
    if (t < 2.0f / D) {
        t -= 1.5f / D;
        return N * t * t + 0.75f;
    }
    if (t < 2.5f / D) {
        t -= 2.25f / D;
        return N * t * t + 0.9375f;
    }
    t -= 2.625f / D;
    return N * t * t + 0.984375f;
}
}  // namespace

float EaseValue(Ease curve, float t) {
    t = Math::Clamp01(t);
    switch (curve) {
        case Ease::Linear: return t;
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::InCirc: return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutQuad: return t * (2.0f - t);
    }
    return t;
}

namespace TweenDetail {

bool TweenState::Step(double elapsed) {
    if (!begin || !write) return true;  // released: nothing left to drive
    if (!begun) {
        begun = true;
        begin();
    }
    if (elapsed + TIME_EPSILON >= duration) {
        write(1.0f, true);
        return true;
    }
    write(EaseValue(ease, static_cast<float>(elapsed / duration)), false);
    return false;
}

bool TweenState::Advance(double now) {
    if (finished || inSequence) return true;  // a sequence plays it from now on
    if (!TargetAlive()) {
        finished = true;
        return true;
    }
    if (!Step(now - startTime)) return false;
    finished = true;
    if (onComplete) {
        const auto fn = onComplete;  // the callback may drop the last handle
        fn();
    }
    return true;
}

void TweenState::Release() {
    if (inSequence) return;  // its sequence plays it and releases it
    begin = nullptr;
    write = nullptr;
    onComplete = nullptr;
}

void SequenceState::Release() {
    for (Item& item : items) {
        item.tween->begin = nullptr;
        item.tween->write = nullptr;
        item.tween->onComplete = nullptr;
    }
    onComplete = nullptr;
}

void SequenceState::Stop() {
    finished = true;
    for (Item& item : items) item.tween->finished = true;
}

bool SequenceState::Advance(double now) {
    if (finished) return true;
    // A step whose target is gone can never play: the sequence dies with it, silently.
    for (const Item& item : items) {
        if (!item.tween->finished && !item.tween->TargetAlive()) {
            Stop();
            return true;
        }
    }
    const double elapsed = now - startTime;
    // Items are in order of their offsets: a step that begins after another ended reads the
    // value that one left, even when one frame jumps over both.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::shared_ptr<TweenState> tween = items[i].tween;  // callbacks may append
        const double offset = items[i].offset;
        if (tween->finished) continue;
        if (!tween->TargetAlive()) {  // a callback of an earlier step destroyed it
            Stop();
            return true;
        }
        if (elapsed + TIME_EPSILON < offset) break;
        if (!tween->Step(elapsed - offset)) continue;
        tween->finished = true;
        if (tween->onComplete) {
            const auto fn = tween->onComplete;
            fn();
        }
        if (finished) return true;  // killed by the callback
    }
    const bool allDone = std::all_of(items.begin(), items.end(), [](const Item& item) { return item.tween->finished; });
    if (!allDone || elapsed + TIME_EPSILON < duration) return false;
    finished = true;
    if (onComplete) {
        const auto fn = onComplete;
        fn();
    }
    return true;
}

}  // namespace TweenDetail

// --- Tween handle ---

Tween& Tween::SetEase(Ease curve) {
    if (state) state->ease = curve;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    if (state) state->onComplete = std::move(fn);
    return *this;
}

bool Tween::IsActive() const { return state && !state->finished && state->TargetAlive(); }

void Tween::Kill() {
    if (state) state->finished = true;
}

// --- Sequence handle ---

void Sequence::Add(Tween tween, double offset) {
    if (!state || state->finished || !tween.state) return;
    TweenDetail::TweenState& t = *tween.state;
    if (t.inSequence || t.finished) return;  // a tween plays in one place only
    t.inSequence = true;
    t.begun = false;  // its start value is read when its turn comes
    state->items.push_back({tween.state, offset});
    state->duration = std::max(state->duration, offset + t.duration);
}

Sequence& Sequence::Append(Tween tween) {
    if (!state) return *this;
    const double offset = state->duration;
    const std::size_t before = state->items.size();
    Add(std::move(tween), offset);
    if (state->items.size() > before) state->lastOffset = offset;
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    if (state) Add(std::move(tween), state->lastOffset);
    return *this;
}

Sequence& Sequence::OnComplete(std::function<void()> fn) {
    if (state) state->onComplete = std::move(fn);
    return *this;
}

bool Sequence::IsActive() const {
    if (!state || state->finished) return false;
    return std::all_of(state->items.begin(), state->items.end(), [](const auto& item) {
        return item.tween->finished || item.tween->TargetAlive();
    });
}

void Sequence::Kill() {
    if (state) state->Stop();
}

float Sequence::Duration() const { return state ? static_cast<float>(state->duration) : 0.0f; }

// --- runner ---

Tween TweenRunner::Start(std::shared_ptr<const Liveness> life, std::function<void()> begin,
                         std::function<void(float, bool)> write, float seconds) {
    auto state = std::make_shared<TweenDetail::TweenState>();
    state->life = std::move(life);
    state->begin = std::move(begin);
    state->write = std::move(write);
    state->duration = std::max(0.0f, seconds);
    state->startTime = time.time;
    if (state->TargetAlive()) {
        state->begun = true;
        state->begin();
    }
    playing.push_back(state);
    return Tween(state);
}

Sequence TweenRunner::StartSequence() {
    auto state = std::make_shared<TweenDetail::SequenceState>();
    state->startTime = time.time;
    playing.push_back(state);
    return Sequence(state);
}

void TweenRunner::Advance(float) {
    ++advancing;
    // Indexing, not iterators: callbacks start new tweens, which join this very phase with
    // progress 0 (their clock starts now).
    for (std::size_t i = 0; i < playing.size(); ++i) {
        const std::shared_ptr<TweenDetail::Playable> p = playing[i];
        if (p && p->Advance(time.time)) {
            p->Release();
            playing[i] = nullptr;
        }
    }
    --advancing;
    if (!advancing) std::erase(playing, nullptr);
}

std::size_t TweenRunner::Count() const {
    return static_cast<std::size_t>(std::count_if(playing.begin(), playing.end(), [](const auto& p) {
        if (!p) return false;
        if (auto* t = dynamic_cast<const TweenDetail::TweenState*>(p.get())) return !t->finished && !t->inSequence;
        return !static_cast<const TweenDetail::SequenceState*>(p.get())->finished;
    }));
}

// --- the tweens the game uses ---

namespace Tweens {

namespace {

template <class V, class Get, class Set, class Mix>
Tween Drive(TweenRunner& runner, const Lifetime& target, Get get, Set set, const V& end, float seconds, Mix mix) {
    auto start = std::make_shared<V>(get());
    return runner.Start(
        target.Life(), [start, get] { *start = get(); },
        [start, set, end, mix](float e, bool atEnd) { set(atEnd ? end : mix(*start, end, e)); }, seconds);
}

Vec3 MixVec(const Vec3& a, const Vec3& b, float e) { return a + (b - a) * e; }
Quat MixQuat(const Quat& a, const Quat& b, float e) { return glm::normalize(glm::slerp(a, b, e)); }

}  // namespace

Tween Move(SceneObject& target, const Vec3& worldEnd, float seconds) {
    SceneObject* o = &target;
    return Drive(
        target.GetScene().Tweens(), target, [o] { return o->Position(); },
        [o](const Vec3& v) { o->SetPosition(v); }, worldEnd, seconds, MixVec);
}

Tween LocalMove(SceneObject& target, const Vec3& localEnd, float seconds) {
    SceneObject* o = &target;
    return Drive(
        target.GetScene().Tweens(), target, [o] { return o->LocalPosition(); },
        [o](const Vec3& v) { o->SetLocalPosition(v); }, localEnd, seconds, MixVec);
}

Tween Scale(SceneObject& target, const Vec3& localEnd, float seconds) {
    SceneObject* o = &target;
    return Drive(
        target.GetScene().Tweens(), target, [o] { return o->LocalScale(); },
        [o](const Vec3& v) { o->SetLocalScale(v); }, localEnd, seconds, MixVec);
}

Tween Rotate(SceneObject& target, const Quat& worldEnd, float seconds) {
    SceneObject* o = &target;
    return Drive(
        target.GetScene().Tweens(), target, [o] { return o->Rotation(); },
        [o](const Quat& q) { o->SetRotation(q); }, glm::normalize(worldEnd), seconds, MixQuat);
}

Tween LookAt(SceneObject& target, const Vec3& worldPoint, float seconds) {
    SceneObject* o = &target;
    struct Turn {
        Quat start = Math::Identity();
        float degrees = 0.0f;  // about world up, positive toward +x from +z
    };
    auto turn = std::make_shared<Turn>();
    auto begin = [o, turn, worldPoint] {
        turn->start = o->Rotation();
        const Vec3 toPoint = worldPoint - o->Position();
        const bool reachable = std::fabs(toPoint.x) + std::fabs(toPoint.z) > 1e-6f;
        turn->degrees = reachable ? Math::DeltaAngle(Math::Heading(o->Forward()), Math::Heading(toPoint)) : 0.0f;
    };
    auto write = [o, turn](float e, bool) {
        // The end value is the same formula at 1: one turn about y, no tilt creeps in.
        o->SetRotation(glm::angleAxis(turn->degrees * e * Math::DEG_TO_RAD, Math::UP) * turn->start);
    };
    return target.GetScene().Tweens().Start(target.Life(), std::move(begin), std::move(write), seconds);
}

Tween Float(Scene& scene, const Lifetime& target, std::function<float()> get, std::function<void(float)> set,
            float end, float seconds) {
    if (!get || !set) return Tween();
    return Drive(
        scene.Tweens(), target, get, [set](float v) { set(v); }, end, seconds,
        [](float a, float b, float e) { return a + (b - a) * e; });
}

Sequence NewSequence(Scene& scene) { return scene.Tweens().StartSequence(); }

}  // namespace Tweens

}  // namespace Platform
