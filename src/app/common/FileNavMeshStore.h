#pragma once
// The navigation mesh store of the front ends: one file per mesh, `<key>.navmesh`, in the user's
// cache folder. A file is written beside its place under a name of its own and renamed over it,
// so a reader sees a whole file or none, however many games write at once. What is read back is
// checked by the mesh (NavMesh::Obtain); a bad file is simply written anew. The folder holds at
// most a fixed number of meshes: past it, the longest unwritten go when a new one is saved.
#include <filesystem>

#include "platform/NavMeshStore.h"

namespace App {

class FileNavMeshStore : public Platform::NavMeshStore {
public:
    /// Meshes kept at most: every shipped level's base mesh and its zones' rebuilds for many
    /// choices of turrets, a few megabytes.
    static constexpr std::size_t DEFAULT_CAPACITY = 512;

    /// Keeps the files in `folder`, made when the first one is saved, at most `capacity` of them.
    explicit FileNavMeshStore(std::filesystem::path folder, std::size_t capacity = DEFAULT_CAPACITY);

    /// `$XDG_CACHE_HOME/soldier-zones/navmesh`, or under `~/.cache` when that is unset; empty
    /// when neither names an absolute folder.
    static std::filesystem::path DefaultFolder();

    /// False for a key that is not 1 to 64 hex digits: keys never reach the file system as paths.
    bool Load(std::string_view key, std::vector<unsigned char>& bytes) override;
    void Save(std::string_view key, const std::vector<unsigned char>& bytes) override;

    const std::filesystem::path& Folder() const { return folder; }

private:
    std::filesystem::path FileOf(std::string_view key) const;
    // Removes the oldest meshes beyond the capacity, sparing `kept`.
    void Trim(const std::filesystem::path& kept) const;

    std::filesystem::path folder;
    std::size_t capacity;
};

}  // namespace App
