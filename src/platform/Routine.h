#pragma once
// Timed routines on C++20 coroutines. A routine is a member function returning Routine that
// waits with `co_await Wait(seconds)` (game time) or `co_await NextFrame()`. Starting it runs
// its body at once up to the first wait; a wait resumes in the first frame at which its time
// has passed, and never in the frame it began.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Time.h"

namespace Platform {

class RoutineScheduler;

class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        double wakeTime = 0.0;
        long wakeAfterFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    ~Routine() { if (handle) handle.destroy(); }

    /// Hands the coroutine frame over to its new owner.
    Handle Release() { Handle h = handle; handle = nullptr; return h; }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Waits `seconds` of game time; zero or less waits for the next frame.
struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits for the next frame.
struct NextFrame : Wait {
    NextFrame() : Wait(0.0f) {}
};

/// Runs the routines and repeating calls of one scene, in start order. A component starts its own
/// through Component's helpers, which the scene goes by to stop them with the component.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;

    /// Runs the routine's body up to its first wait and keeps it until it ends, is stopped or
    /// `owner` dies.
    void Start(Routine routine, const void* owner, std::shared_ptr<const Liveness> life);
    /// Destroys every routine of `owner` (frames included); one that is running ends at its next wait.
    void StopAll(const void* owner);
    /// Number of routines of `owner` that have not ended.
    int Count(const void* owner) const;

    /// Calls `fn` first after `delay` seconds, then every `interval` seconds (interval <= 0: once).
    void Repeat(const void* owner, std::shared_ptr<const Liveness> life, Delegate<> fn, float delay,
                float interval);
    /// Cancels repeating calls of `owner` bound to `fn`, or all of them when `fn` is null.
    void CancelRepeat(const void* owner, const Delegate<>* fn);
    /// True when `owner` has a repeating call (bound to `fn`, or any when null).
    bool IsRepeating(const void* owner, const Delegate<>* fn) const;
    /// A first delay for one of many like repeating calls of `interval` seconds: 0 for the first
    /// asked for in a frame, and for each further one in the same frame a delay that spreads them
    /// over the interval, so that calls started together do not all fall in one frame.
    float SpreadDelay(float interval);

    /// Resumes every routine whose wait is over and fires due repeating calls.
    void Advance();

    /// Called by the awaiters: schedules the routine's next resumption.
    void Arm(Routine::promise_type& promise, float seconds) const;

private:
    struct Entry {
        Routine::Handle handle;
        const void* owner;
        std::shared_ptr<const Liveness> life;
        bool running = false;
        bool stopped = false;
    };
    struct Repeating {
        const void* owner;
        std::shared_ptr<const Liveness> life;
        Delegate<> fn;
        double nextTime;
        float interval;
        bool cancelled = false;
    };
    void Resume(std::size_t index);
    void Compact();

    const Time& time;
    std::vector<Entry> entries;
    std::vector<Repeating> repeating;
    int advancing = 0;
    // The frame of the last SpreadDelay and how many were asked for in it.
    long spreadFrame = -1;
    int spreadCount = 0;
};

}  // namespace Platform
