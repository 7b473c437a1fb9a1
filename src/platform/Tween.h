#pragma once
// Tweens and sequences. A tween drives one value of a target from its value when the tween
// starts to an end value over a duration, with an easing curve and an optional completion
// callback. Its clock starts at the game time it is created; the value is written every frame
// in the tween phase of Scene::Tick (after routines, before LateUpdate). A new tween never
// cancels a running one on the same value: both keep writing, the later-created one last.
// A tween dies silently with its target (no callback); Kill stops it without callback.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/PoolAllocator.h"
#include "platform/Ref.h"
#include "platform/Time.h"

namespace Platform {

class Scene;
class SceneObject;
class TweenRunner;

/// Easing curves; OutQuad is the one project-wide default.
enum class Ease { Linear, InBounce, InCirc, OutQuad };
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

/// Eased progress of `curve` at linear progress `t` (clamped to 0..1); 0 at 0 and 1 at 1.
float EaseValue(Ease curve, float t);

namespace TweenDetail {

/// Something the runner advances: a lone tween or a sequence.
class Playable {
public:
    virtual ~Playable() = default;
    /// Writes the values for game time `now`; returns true once it is over (done, killed or dead).
    virtual bool Advance(double now) = 0;
    /// Drops the callbacks once the runner is done with it, so that captures are freed even
    /// while handles live on (and a callback holding its own handle makes no cycle).
    virtual void Release() = 0;
};

/// One tween: its target's liveness, how to read its start value and write a value.
struct TweenState final : Playable {
    std::shared_ptr<const Liveness> life;
    // The general form: any value behind two callbacks.
    std::function<void()> begin;                    // reads the start value
    std::function<void(float eased, bool end)> write;  // `end` writes the exact end value
    // The engine's own kinds (move, scale, turn, float): plain functions over the fields below,
    // so that starting one allocates nothing once the pool is warm.
    void (*readStart)(TweenState&) = nullptr;
    void (*writeValue)(TweenState&, float eased, bool end) = nullptr;
    SceneObject* object = nullptr;  // the target object, used only while `life` says it lives
    Vec4 from{0.0f};                // start value (a position, a scale, a rotation, a float)
    Vec4 to{0.0f};                  // end value
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<void()> onComplete;
    float duration = 0.0f;
    Ease ease = DEFAULT_EASE;
    double startTime = 0.0;
    bool inSequence = false;
    bool begun = false;
    bool finished = false;  // completed, killed or dead
    bool killed = false;

    bool TargetAlive() const { return !life || (life->alive && !life->destroying); }
    /// True while something is left to drive (not released).
    bool Drives() const { return writeValue || (begin && write); }
    /// Drops every callback and the target, once nothing will drive the value any more.
    void Drop();
    /// Writes the value at `elapsed` seconds since this tween's own start; true when it completed.
    bool Step(double elapsed);
    bool Advance(double now) override;
    void Release() override;
};

struct SequenceState final : Playable {
    /// The steps' list comes from `pool`, the scene's.
    explicit SequenceState(const ScenePool& pool) : items(PoolAllocator<Item>(pool)) {}

    struct Item {
        std::shared_ptr<TweenState> tween;
        double offset;  // seconds after the sequence's start
    };
    std::vector<Item, PoolAllocator<Item>> items;
    std::function<void()> onComplete;
    double startTime = 0.0;
    double duration = 0.0;    // end of the latest item
    double lastOffset = 0.0;  // where the last appended item starts (Join puts the next one there)
    bool finished = false;
    bool killed = false;

    void Stop();
    bool Advance(double now) override;
    void Release() override;
};

}  // namespace TweenDetail

/// Handle of one tween; copies share the tween. A default handle is empty and ignores calls.
class Tween {
public:
    Tween() = default;

    /// Picks the easing curve (OutQuad unless set).
    Tween& SetEase(Ease curve);
    /// Runs `fn` once when the tween completes (not when it is killed or its target dies).
    Tween& OnComplete(std::function<void()> fn);
    /// True until the tween completed, was killed or its target died.
    bool IsActive() const;
    /// Stops the tween where it is, without the completion callback.
    void Kill();

private:
    friend class Sequence;
    friend class TweenRunner;
    explicit Tween(std::shared_ptr<TweenDetail::TweenState> s) : state(std::move(s)) {}
    std::shared_ptr<TweenDetail::TweenState> state;
};

/// Handle of a sequence of tweens; copies share the sequence.
class Sequence {
public:
    Sequence() = default;

    /// Plays `tween` after everything appended before it; it no longer plays on its own.
    Sequence& Append(Tween tween);
    /// Plays `tween` together with the item appended last (at the start if there is none).
    Sequence& Join(Tween tween);
    /// Runs `fn` once after the last step completed.
    Sequence& OnComplete(std::function<void()> fn);
    /// True until the sequence completed, was killed or one of its pending targets died.
    bool IsActive() const;
    /// Stops the sequence and all its steps, without callbacks.
    void Kill();
    /// Seconds from the sequence's start to the end of its last step.
    float Duration() const;

private:
    friend class TweenRunner;
    void Add(Tween tween, double offset);
    explicit Sequence(std::shared_ptr<TweenDetail::SequenceState> s) : state(std::move(s)) {}
    std::shared_ptr<TweenDetail::SequenceState> state;
};

/// Advances the tweens of one scene in the order they were created.
class TweenRunner {
public:
    /// Runs on `time`; its tween states come from `pool`, the scene's.
    TweenRunner(const Time& time, ScenePool pool);
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    /// Advances every running tween to the scene's current game time (`dt` seconds later than the last frame).
    void Advance(float dt);
    /// Number of lone tweens and sequences still running.
    std::size_t Count() const;

    /// Starts a tween of `seconds` on the value behind `begin`/`write`, clocked from now.
    Tween Start(std::shared_ptr<const Liveness> life, std::function<void()> begin,
                std::function<void(float, bool)> write, float seconds);
    /// Starts an empty sequence, clocked from now.
    Sequence StartSequence();
    /// A blank tween state from the scene's pool, for the engine's own tween kinds to fill in.
    std::shared_ptr<TweenDetail::TweenState> NewState();
    /// Starts `state` (filled in by NewState's caller) for `seconds`, clocked from now.
    Tween Start(std::shared_ptr<TweenDetail::TweenState> state, float seconds);

private:
    const Time& time;
    ScenePool pool;
    std::vector<std::shared_ptr<TweenDetail::Playable>> playing;
    int advancing = 0;
};

namespace Tweens {

/// Moves `target` to the world position `worldEnd` (metres) over `seconds` of game time.
Tween Move(SceneObject& target, const Vec3& worldEnd, float seconds);
/// Moves `target` to the local position `localEnd` (metres) over `seconds`.
Tween LocalMove(SceneObject& target, const Vec3& localEnd, float seconds);
/// Scales `target` to the local scale `localEnd` over `seconds`.
Tween Scale(SceneObject& target, const Vec3& localEnd, float seconds);
/// Turns `target` to the world rotation `worldEnd` the short way over `seconds`.
Tween Rotate(SceneObject& target, const Quat& worldEnd, float seconds);
/// Turns `target` about the vertical axis only until its forward faces `worldPoint`, over `seconds`.
Tween LookAt(SceneObject& target, const Vec3& worldPoint, float seconds);
/// Drives any float (opacity, fill fraction, ...) of `target` through `get`/`set` to `end` over `seconds`.
Tween Float(Scene& scene, const Lifetime& target, std::function<float()> get, std::function<void(float)> set,
            float end, float seconds);
/// A new empty sequence of `scene`, clocked from now.
Sequence NewSequence(Scene& scene);

}  // namespace Tweens

}  // namespace Platform
