/*
 * Copies byte vectors into and out of an ordered map; saving a key again replaces its entry.
 */
#include "platform/NavMeshStore.h"

namespace Platform {

bool MemoryNavMeshStore::Load(std::string_view key, std::vector<unsigned char>& bytes) {
    ++loads;
    const auto it = entries.find(key);
    // A miss has already been counted and leaves `bytes` untouched.
    if (it == entries.end()) return false;
    bytes = it->second;
    return true;
}

void MemoryNavMeshStore::Save(std::string_view key, const std::vector<unsigned char>& bytes) {
    ++saves;
    entries[std::string(key)] = bytes;
}

}  // namespace Platform
