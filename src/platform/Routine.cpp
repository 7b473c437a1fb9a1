/*
 * Runs coroutines and repeating calls on game time, each tied to an owner and to a liveness
 * record. A started routine runs at once to its first wait, which stores a wake time and frame in
 * its promise; Advance later resumes those that are due and then makes the repeating calls that
 * are due. Bodies and calls may start, stop or cancel others, so entries are only marked or
 * emptied while `advancing` is above zero and are erased once it is back to zero.
 */
#include "platform/Routine.h"

#include <cmath>

#include <algorithm>

namespace Platform {

namespace {
// Game time accumulates float frame times; a wait of 1.5 s at 0.1 s frames must resume at the
// frame whose time reads 1.4999999.
constexpr double TIME_EPSILON = 1e-5;
// Bounds the catch-up after a long frame: with a 0.01 s interval and a 1 s frame, about 100 calls
// are due, 64 run now and the rest stay due for the next Advance.
constexpr int MAX_REPEATS_PER_FRAME = 64;
}  // namespace

// The coroutine held before is destroyed, and the source is emptied so that only one Routine ever
// destroys the frame.
Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = nullptr;
    }
    return *this;
}

void Wait::await_suspend(Routine::Handle h) const {
    auto& promise = h.promise();
    if (promise.scheduler) promise.scheduler->Arm(promise, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries)
        if (e.handle) e.handle.destroy();
}

// Storing the current frame makes even a wait of zero or less last until a later frame.
void RoutineScheduler::Arm(Routine::promise_type& promise, float seconds) const {
    promise.wakeTime = time.time + (seconds > 0.0f ? seconds : 0.0f);
    promise.wakeAfterFrame = time.frameCount;
}

void RoutineScheduler::Start(Routine routine, const void* owner, std::shared_ptr<const Liveness> life) {
    Routine::Handle handle = routine.Release();
    if (!handle) return;
    // Must be set before the first resume, since the body's first Wait arms itself through it.
    handle.promise().scheduler = this;
    entries.push_back(Entry{handle, owner, std::move(life)});
    Resume(entries.size() - 1);
    if (!advancing) Compact();
}

void RoutineScheduler::Resume(std::size_t index) {
    entries[index].running = true;
    Routine::Handle handle = entries[index].handle;
    ++advancing;  // no compaction while a body runs: indices must hold
    handle.resume();
    --advancing;
    // The vector may have grown while the body ran; index it again.
    Entry& e = entries[index];
    e.running = false;
    // A routine that stopped its own owner's routines could not be destroyed while running, so it
    // is destroyed here, once it has suspended.
    if (e.stopped || handle.done()) {
        handle.destroy();
        e.handle = nullptr;
    }
}

// Destroys the owner's suspended routines at once; one that is running is only marked, and Resume
// frees it when its body next suspends or ends.
void RoutineScheduler::StopAll(const void* owner) {
    // Most owners (every component of a level that goes) have none: nothing to compact then.
    bool freed = false;
    for (Entry& e : entries) {
        if (e.owner != owner || !e.handle) continue;
        if (e.running) {
            e.stopped = true;
        } else {
            e.handle.destroy();
            e.handle = nullptr;
            freed = true;
        }
    }
    if (freed && !advancing) Compact();
}

int RoutineScheduler::Count(const void* owner) const {
    int n = 0;
    for (const Entry& e : entries)
        if (e.owner == owner && e.handle && !e.stopped) ++n;
    return n;
}

void RoutineScheduler::Repeat(const void* owner, std::shared_ptr<const Liveness> life, Delegate<> fn,
                              float delay, float interval) {
    // A negative delay counts as zero, and an interval of zero or less makes a single call.
    repeating.push_back(Repeating{owner, std::move(life), std::move(fn), time.time + std::max(0.0f, delay),
                                  interval});
}

float RoutineScheduler::SpreadDelay(float interval) {
    // Steps of the golden ratio's fraction keep any number of delays evenly apart over the interval.
    constexpr double SPREAD_STEP = 0.6180339887498949;
    const long frame = static_cast<long>(time.frameCount);
    if (frame != spreadFrame) {
        spreadFrame = frame;
        spreadCount = 0;
    }
    // Calls within one frame get the fractions 0, 0.618, 0.236, 0.854 and so on; for an interval
    // of 2 s that is about 0, 1.236, 0.472 and 1.708 s. The count starts again each frame.
    const double fraction = std::fmod(SPREAD_STEP * spreadCount++, 1.0);
    return interval > 0.0f ? static_cast<float>(fraction * interval) : 0.0f;
}

// A null `fn` cancels all of the owner's repeats. During Advance they are only marked, as its loop
// goes by index.
void RoutineScheduler::CancelRepeat(const void* owner, const Delegate<>* fn) {
    bool cancelled = false;
    for (Repeating& r : repeating)
        if (r.owner == owner && (!fn || r.fn == *fn)) r.cancelled = cancelled = true;
    if (cancelled && !advancing)
        std::erase_if(repeating, [](const Repeating& r) { return r.cancelled; });
}

bool RoutineScheduler::IsRepeating(const void* owner, const Delegate<>* fn) const {
    return std::any_of(repeating.begin(), repeating.end(), [&](const Repeating& r) {
        return !r.cancelled && r.owner == owner && (!fn || r.fn == *fn);
    });
}

void RoutineScheduler::Advance() {
    ++advancing;
    // Routines started during this loop lie past `count`; Start has already run them to their
    // first wait.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (!e.handle) continue;
        if (!e.life || !e.life->alive) {
            e.handle.destroy();
            e.handle = nullptr;
            continue;
        }
        const auto& p = e.handle.promise();
        if (time.frameCount > p.wakeAfterFrame && time.time + TIME_EPSILON >= p.wakeTime) Resume(i);
    }

    // Counted after the routines ran, so a repeat they added without delay is called in this same
    // Advance, while one added by a repeating call waits for the next.
    const std::size_t repeatCount = repeating.size();
    for (std::size_t i = 0; i < repeatCount; ++i) {
        for (int n = 0; n < MAX_REPEATS_PER_FRAME; ++n) {
            // Fetched again each round, as the call may have moved the vector or cancelled this
            // very repeat.
            Repeating& r = repeating[i];
            if (r.cancelled) break;
            if (!r.life || !r.life->alive) { r.cancelled = true; break; }
            if (time.time + TIME_EPSILON < r.nextTime) break;
            const bool once = r.interval <= 0.0f;
            // Adding to the due time rather than to the current time keeps late frames from
            // shifting the rhythm.
            r.nextTime += once ? 0.0 : r.interval;
            if (once) r.cancelled = true;
            const Delegate<> fn = r.fn;  // the call may add entries and move the vector
            if (fn.Alive()) fn.Invoke();
            if (once) break;
        }
    }
    --advancing;
    if (!advancing) {
        Compact();
        std::erase_if(repeating, [](const Repeating& r) { return r.cancelled; });
    }
}

// Shifts the indices of the entries left, so it may run only when `advancing` is zero.
void RoutineScheduler::Compact() {
    std::erase_if(entries, [](const Entry& e) { return !e.handle; });
}

}  // namespace Platform
