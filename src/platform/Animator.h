#pragma once
// Animation parameters of one animated body: named bools and triggers. The game only sets
// them; the renderer (and the tests) read them and the record of fired triggers. There is no
// state machine behind them.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/Component.h"

namespace Platform {

class Animator : public Component {
public:
    /// One trigger firing, with the game time it happened at (seconds).
    struct FiredTrigger {
        int id;
        double time;
    };
    /// How many firings the record keeps; older ones drop out (an enemy attacks every second).
    static constexpr std::size_t MAX_FIRED_RECORD = 64;

    /// The id of a parameter name: the same name always gives the same id, distinct names distinct ids.
    static int StringToHash(std::string_view name);
    /// The name behind an id from StringToHash, or "" for an unknown id.
    static const std::string& HashToName(int id);

    /// Sets a bool parameter (created on first use).
    void SetBool(int id, bool value) { bools[id] = value; }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    /// A bool parameter; false when it was never set.
    bool GetBool(int id) const;
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }

    /// Fires a trigger: it stays set until reset or consumed, and the firing is recorded.
    void SetTrigger(int id);
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    /// Clears a trigger without recording anything.
    void ResetTrigger(int id) { triggers[id] = false; }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    /// True while a fired trigger was neither reset nor consumed.
    bool IsTriggerSet(int id) const;
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }
    /// For the renderer: true once per firing, clearing the trigger as a transition would.
    bool ConsumeTrigger(int id);

    /// The most recent firings, oldest first.
    const std::deque<FiredTrigger>& FiredTriggers() const { return fired; }
    /// How often the trigger was fired since creation.
    int FiredCount(int id) const;
    void ClearFiredRecord() { fired.clear(); }

private:
    std::unordered_map<int, bool> bools;
    std::unordered_map<int, bool> triggers;
    std::unordered_map<int, int> firedCounts;
    std::deque<FiredTrigger> fired;
};

}  // namespace Platform
