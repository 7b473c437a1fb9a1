#include "platform/RunState.h"

namespace Platform {

std::vector<RunStatics::Slot>& RunStatics::Slots() {
    // Made on first use: statics register during the program's start-up, in any order.
    static std::vector<Slot> slots;
    return slots;
}

bool RunStatics::Add(Slot slot) {
    Slots().push_back(std::move(slot));
    return true;
}

void RunStatics::ResetAll() {
    for (const Slot& slot : Slots())
        if (slot.reset) slot.reset();
}

std::size_t RunStatics::Count() { return Slots().size(); }

RunState::~RunState() {
    if (depth > 0) {
        depth = 0;
        Swap();
    }
}

// Entering and leaving are the same exchange: what the statics hold goes to the boxes and the
// boxes' values to the statics. A static registered since the last exchange meets a box made with
// its start value, so a run never sees another run's value of it.
void RunState::Swap() {
    const std::vector<RunStatics::Slot>& slots = RunStatics::Slots();
    boxes.reserve(slots.size());
    while (boxes.size() < slots.size()) boxes.push_back(slots[boxes.size()].fresh());
    for (std::size_t i = 0; i < slots.size(); ++i) slots[i].swap(boxes[i].get());
}

RunState::Scope::Scope(RunState& state) : run(state) {
    if (run.depth++ == 0) run.Swap();
}

RunState::Scope::~Scope() {
    if (--run.depth == 0) run.Swap();
}

}  // namespace Platform
