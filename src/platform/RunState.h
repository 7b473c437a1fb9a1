#pragma once
// The state the game keeps in statics (the static holders, the facades' counters and hooks, the
// event bus, the installed services) belongs to one run of the game, not to the process.
//
// Each static registers itself where it is defined, together with the function that puts it to
// its start (which runs once at registration, so the static starts there):
//   - RunStatics::Register(start, variables...): a reset puts them back to their start.
//   - RunStatics::Install(start, variables...): set up by the front end for each run (the
//     services): a reset leaves them alone.
// The start function must touch only the variables registered with it. No list names them all:
// RunStatics::ResetAll() puts every registered static to its start, so a run starting afresh in a
// process that played before plays as in a fresh process.
//
// A RunState holds one run's values. While it is entered (RunState::Scope) the statics hold that
// run's values; leaving puts back what was there before. A run never entered starts from the
// start values, statics registered later included. So two games take turns frame by frame in one
// process, each entering its own RunState around everything it does, and play as they do alone.
// One thread; scopes nest last-in first-out.
#include <cstddef>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace Platform {

class RunStatics {
public:
    RunStatics() = delete;

    template <class... T>
    static bool Register(std::function<void()> start, T&... variables) {
        return Add(Group(std::move(start), true, variables...));
    }
    template <class... T>
    static bool Install(std::function<void()> start, T&... variables) {
        return Add(Group(std::move(start), false, variables...));
    }

    /// Every registered static back to its start, installed ones aside.
    static void ResetAll();
    /// The number of registrations so far.
    static std::size_t Count();

private:
    friend class RunState;

    /// One registration, its types forgotten.
    struct Slot {
        std::function<void()> reset;                  // empty for installed ones
        std::function<std::shared_ptr<void>()> fresh;  // the start values, for a run of its own
        std::function<void(void*)> swap;               // the statics' values with a run's
    };

    template <class... T>
    static Slot Group(std::function<void()> start, bool resets, T&... variables) {
        using Box = std::tuple<T...>;
        Slot slot;
        slot.swap = [refs = std::tuple<T&...>(variables...)](void* other) {
            Box& box = *static_cast<Box*>(other);
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                using std::swap;
                (swap(std::get<I>(refs), std::get<I>(box)), ...);
            }(std::index_sequence_for<T...>{});
        };
        // The start values are the statics' own after `start`: the current values step aside
        // into the box, `start` runs, and the two change places again.
        slot.fresh = [start, swap = slot.swap] {
            auto box = std::make_shared<Box>();
            swap(box.get());
            start();
            swap(box.get());
            return std::shared_ptr<void>(std::move(box));
        };
        if (resets) slot.reset = start;
        start();
        return slot;
    }

    static bool Add(Slot slot);
    static std::vector<Slot>& Slots();
};

class RunState {
public:
    RunState() = default;
    RunState(const RunState&) = delete;
    RunState& operator=(const RunState&) = delete;
    /// Leaves first when still entered.
    ~RunState();

    /// Enters `run` for its lifetime: the statics hold the run's values until it ends.
    class Scope {
    public:
        explicit Scope(RunState& run);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        RunState& run;
    };

    /// True while a Scope of this run is open.
    bool Entered() const { return depth > 0; }

private:
    void Swap();

    // One box per registered static, by registration order; the static's value while the run is
    // away, what was there before while it is entered.
    std::vector<std::shared_ptr<void>> boxes;
    int depth = 0;
};

}  // namespace Platform
