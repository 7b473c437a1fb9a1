#pragma once
// Built navigation meshes kept between runs: a level's mesh costs milliseconds to build and a
// fraction of one to load. Entries are opaque bytes under a key made of hex digits; the mesh
// checks what it reads back (NavMesh::Obtain), so a store may lose, truncate or mix up entries
// without harm. Null in the services means no store: every mesh is built.
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class NavMeshStore {
public:
    virtual ~NavMeshStore() = default;
    /// The bytes last saved under `key`; false when there are none or they cannot be read.
    virtual bool Load(std::string_view key, std::vector<unsigned char>& bytes) = 0;
    /// Keeps `bytes` under `key` for later runs, as well as it can; failures go unsaid.
    virtual void Save(std::string_view key, const std::vector<unsigned char>& bytes) = 0;
};

/// Kept in memory, for tests and benchmarks; counts loads and saves.
class MemoryNavMeshStore : public NavMeshStore {
public:
    bool Load(std::string_view key, std::vector<unsigned char>& bytes) override;
    void Save(std::string_view key, const std::vector<unsigned char>& bytes) override;
    std::map<std::string, std::vector<unsigned char>, std::less<>>& Entries() { return entries; }
    int Loads() const { return loads; }
    int Saves() const { return saves; }

private:
    std::map<std::string, std::vector<unsigned char>, std::less<>> entries;
    int loads = 0;
    int saves = 0;
};

}  // namespace Platform
