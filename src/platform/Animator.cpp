/*
 * Stores the parameters of an animated body in maps keyed by integer ids, while one table shared
 * by all animators ties the ids to names. An id therefore means the same name on every instance.
 * Firing a trigger updates three things: a flag that lasts until reset or consumed, a running
 * count, and a bounded record with times.
 */
#include "platform/Animator.h"

#include <vector>

namespace Platform {

namespace {
// Names get ids in the order they are first asked for; ids stay fixed for the whole run.
struct NameTable {
    std::unordered_map<std::string, int> ids;
    // The position in this list is the id, so the list and the map must grow together.
    std::vector<std::string> names;
};

NameTable& Names() {
    static NameTable table;
    return table;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    NameTable& table = Names();
    const std::string key(name);
    const auto it = table.ids.find(key);
    if (it != table.ids.end()) return it->second;
    // The next free position: the first name gets 0, the second 1.
    const int id = static_cast<int>(table.names.size());
    table.ids.emplace(key, id);
    table.names.push_back(key);
    return id;
}

// The result refers into the table, and adding a new name can move its strings, so copy it if it
// must outlive a later StringToHash. NONE is static so that an unknown id also yields a lasting
// reference.
const std::string& Animator::HashToName(int id) {
    static const std::string NONE;
    const NameTable& table = Names();
    if (id < 0 || static_cast<std::size_t>(id) >= table.names.size()) return NONE;
    return table.names[static_cast<std::size_t>(id)];
}

bool Animator::GetBool(int id) const {
    const auto it = bools.find(id);
    return it != bools.end() && it->second;
}

void Animator::SetTrigger(int id) {
    triggers[id] = true;
    ++firedCounts[id];
    fired.push_back({id, GameTime()});
    while (fired.size() > MAX_FIRED_RECORD) fired.pop_front();
}

bool Animator::IsTriggerSet(int id) const {
    const auto it = triggers.find(id);
    return it != triggers.end() && it->second;
}

// The flag holds no count: two firings before one call give a single true.
bool Animator::ConsumeTrigger(int id) {
    const auto it = triggers.find(id);
    if (it == triggers.end() || !it->second) return false;
    it->second = false;
    return true;
}

int Animator::FiredCount(int id) const {
    const auto it = firedCounts.find(id);
    return it == firedCounts.end() ? 0 : it->second;
}

}  // namespace Platform
