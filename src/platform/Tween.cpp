#include "platform/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/PoolAllocator.h"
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

void TweenState::Drop() {
    begin = nullptr;
    write = nullptr;
    readStart = nullptr;
    writeValue = nullptr;
    object = nullptr;
    getFloat = nullptr;
    setFloat = nullptr;
    onComplete = nullptr;
}

bool TweenState::Step(double elapsed) {
    if (!Drives()) return true;  // released: nothing left to drive
    if (!begun) {
        begun = true;
        if (readStart) readStart(*this);
        else begin();
    }
    const bool atEnd = elapsed + TIME_EPSILON >= duration;
    const float eased = atEnd ? 1.0f : EaseValue(ease, static_cast<float>(elapsed / duration));
    if (writeValue) writeValue(*this, eased, atEnd);
    else write(eased, atEnd);
    return atEnd;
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
    Drop();
}

void SequenceState::Release() {
    for (Item& item : items) item.tween->Drop();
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

namespace {
// Tweens and sequences alive at once that the pool holds before the first frame: a screen of
// pulsing sites and fading items stays well within it, so a steady frame never grows the pool.
constexpr int WARM_TWEENS = 64;
constexpr int WARM_SEQUENCES = 16;
}  // namespace

TweenRunner::TweenRunner(const Time& clock, ScenePool scenePool) : time(clock), pool(std::move(scenePool)) {
    // The scene's pool warmed up front, so that a steady frame never grows it.
    std::vector<std::shared_ptr<TweenDetail::TweenState>> tweens;
    std::vector<std::shared_ptr<TweenDetail::SequenceState>> sequences;
    for (int i = 0; i < WARM_TWEENS; ++i) tweens.push_back(NewState());
    for (int i = 0; i < WARM_SEQUENCES; ++i)
        sequences.push_back(std::allocate_shared<TweenDetail::SequenceState>(PoolAllocator<TweenDetail::SequenceState>(pool), pool));
    // Room for the sequences' steps, in each size a growing list passes through.
    for (std::size_t steps = 1; steps <= 8; steps *= 2)
        PoolAllocator<TweenDetail::SequenceState::Item>(pool).Reserve(WARM_SEQUENCES, steps);
    playing.reserve(WARM_TWEENS);
}

std::shared_ptr<TweenDetail::TweenState> TweenRunner::NewState() {
    return std::allocate_shared<TweenDetail::TweenState>(PoolAllocator<TweenDetail::TweenState>(pool));
}

Tween TweenRunner::Start(std::shared_ptr<const Liveness> life, std::function<void()> begin,
                         std::function<void(float, bool)> write, float seconds) {
    auto state = NewState();
    state->life = std::move(life);
    state->begin = std::move(begin);
    state->write = std::move(write);
    return Start(std::move(state), seconds);
}

Tween TweenRunner::Start(std::shared_ptr<TweenDetail::TweenState> state, float seconds) {
    if (!state || !state->Drives()) return Tween();
    state->duration = std::max(0.0f, seconds);
    state->startTime = time.time;
    if (state->TargetAlive()) {
        state->begun = true;
        if (state->readStart) state->readStart(*state);
        else state->begin();
    }
    playing.push_back(state);
    return Tween(state);
}

Sequence TweenRunner::StartSequence() {
    auto state = std::allocate_shared<TweenDetail::SequenceState>(PoolAllocator<TweenDetail::SequenceState>(pool), pool);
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

using TweenDetail::TweenState;

Vec4 FromVec3(const Vec3& v) { return Vec4(v, 0.0f); }
Vec4 FromQuat(const Quat& q) { return Vec4(q.x, q.y, q.z, q.w); }
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
Vec3 MixVec(const Vec4& a, const Vec4& b, float e) { return Vec3(a + (b - a) * e); }

// One kind of tween: how it reads its start value and writes a value, over the state's fields.
Tween Begin(SceneObject& target, void (*read)(TweenState&), void (*write)(TweenState&, float, bool), const Vec4& end,
            float seconds) {
    auto state = target.GetScene().Tweens().NewState();
    state->life = target.Life();
    state->object = &target;
    state->readStart = read;
    state->writeValue = write;
    state->to = end;
    return target.GetScene().Tweens().Start(std::move(state), seconds);
}

}  // namespace

Tween Move(SceneObject& target, const Vec3& worldEnd, float seconds) {
    return Begin(
        target, [](TweenState& t) { t.from = FromVec3(t.object->Position()); },
        [](TweenState& t, float e, bool atEnd) { t.object->SetPosition(atEnd ? Vec3(t.to) : MixVec(t.from, t.to, e)); },
        FromVec3(worldEnd), seconds);
}

Tween LocalMove(SceneObject& target, const Vec3& localEnd, float seconds) {
    return Begin(
        target, [](TweenState& t) { t.from = FromVec3(t.object->LocalPosition()); },
        [](TweenState& t, float e, bool atEnd) {
            t.object->SetLocalPosition(atEnd ? Vec3(t.to) : MixVec(t.from, t.to, e));
        },
        FromVec3(localEnd), seconds);
}

Tween Scale(SceneObject& target, const Vec3& localEnd, float seconds) {
    return Begin(
        target, [](TweenState& t) { t.from = FromVec3(t.object->LocalScale()); },
        [](TweenState& t, float e, bool atEnd) { t.object->SetLocalScale(atEnd ? Vec3(t.to) : MixVec(t.from, t.to, e)); },
        FromVec3(localEnd), seconds);
}

Tween Rotate(SceneObject& target, const Quat& worldEnd, float seconds) {
    return Begin(
        target, [](TweenState& t) { t.from = FromQuat(t.object->Rotation()); },
        [](TweenState& t, float e, bool atEnd) {
            const Quat end = ToQuat(t.to);
            t.object->SetRotation(atEnd ? end : glm::normalize(glm::slerp(ToQuat(t.from), end, e)));
        },
        FromQuat(glm::normalize(worldEnd)), seconds);
}

Tween LookAt(SceneObject& target, const Vec3& worldPoint, float seconds) {
    // `to` holds the point until the start, then the turn in degrees about world up (positive
    // toward +x from +z) in its w.
    return Begin(
        target,
        [](TweenState& t) {
            t.from = FromQuat(t.object->Rotation());
            const Vec3 toPoint = Vec3(t.to) - t.object->Position();
            const bool reachable = std::fabs(toPoint.x) + std::fabs(toPoint.z) > 1e-6f;
            t.to.w = reachable ? Math::DeltaAngle(Math::Heading(t.object->Forward()), Math::Heading(toPoint)) : 0.0f;
        },
        [](TweenState& t, float e, bool) {
            // The end value is the same formula at 1: one turn about y, no tilt creeps in.
            t.object->SetRotation(glm::angleAxis(t.to.w * e * Math::DEG_TO_RAD, Math::UP) * ToQuat(t.from));
        },
        FromVec3(worldPoint), seconds);
}

Tween Float(Scene& scene, const Lifetime& target, std::function<float()> get, std::function<void(float)> set,
            float end, float seconds) {
    if (!get || !set) return Tween();
    auto state = scene.Tweens().NewState();
    state->life = target.Life();
    state->getFloat = std::move(get);
    state->setFloat = std::move(set);
    state->to.x = end;
    state->readStart = [](TweenState& t) { t.from.x = t.getFloat(); };
    state->writeValue = [](TweenState& t, float e, bool atEnd) {
        t.setFloat(atEnd ? t.to.x : t.from.x + (t.to.x - t.from.x) * e);
    };
    return scene.Tweens().Start(std::move(state), seconds);
}

Sequence NewSequence(Scene& scene) { return scene.Tweens().StartSequence(); }

}  // namespace Tweens

}  // namespace Platform
