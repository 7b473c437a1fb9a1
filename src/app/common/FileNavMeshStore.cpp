/*
 * Maps a mesh key to one file in a folder. Load and Save both turn away a bad key or an empty
 * folder path before touching the disk, and neither says why it failed: a failed Load is a miss, a
 * failed Save leaves no new mesh. Save goes through a temporary file and a rename, then calls
 * Trim, which looks only at finished meshes and removes the oldest by write time.
 */
#include "app/common/FileNavMeshStore.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/common/UserDataFolder.h"

namespace App {

namespace {
constexpr std::size_t MAX_KEY_DIGITS = 64;
// No mesh of ours comes near this; a larger file is not ours and is not read.
constexpr std::uintmax_t MAX_FILE_BYTES = 64u << 20;

// Capitals are refused too. With no dot or slash let through, a key cannot name anything outside
// the folder.
bool ValidKey(std::string_view key) {
    if (key.empty() || key.size() > MAX_KEY_DIGITS) return false;
    for (const char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

// The capacity is at least 1, since Trim spares the file just saved whatever the limit.
FileNavMeshStore::FileNavMeshStore(std::filesystem::path f, std::size_t most)
    : folder(std::move(f)), capacity(std::max<std::size_t>(most, 1)) {}

std::filesystem::path FileNavMeshStore::DefaultFolder() {
    const std::filesystem::path cache = UserCacheFolderFor(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
    // An empty path stays empty instead of becoming a relative "navmesh"; a store made with it
    // loads and saves nothing.
    return cache.empty() ? cache : cache / "navmesh";
}

std::filesystem::path FileNavMeshStore::FileOf(std::string_view key) const {
    return folder / (std::string(key) + ".navmesh");
}

bool FileNavMeshStore::Load(std::string_view key, std::vector<unsigned char>& bytes) {
    if (folder.empty() || !ValidKey(key)) return false;
    const std::filesystem::path file = FileOf(key);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > MAX_FILE_BYTES) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    // From here on the caller's bytes are overwritten; the earlier returns leave them as they
    // were.
    bytes.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that changed size under us reads short: whatever came is checked by the mesh anyway.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return !bytes.empty();
}

void FileNavMeshStore::Save(std::string_view key, const std::vector<unsigned char>& bytes) {
    if (folder.empty() || !ValidKey(key) || bytes.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) return;
    // Unique per process and per save, so that two games saving the same mesh never share one.
    static std::atomic<unsigned> saves{0};
    const std::filesystem::path file = FileOf(key);
    std::filesystem::path temporary = file;
    temporary += "." + std::to_string(::getpid()) + "." + std::to_string(saves++) + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closed before the test, because the last buffered bytes are written here and a full disk
        // may show only now.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return;
    }
    Trim(file);
}

void FileNavMeshStore::Trim(const std::filesystem::path& kept) const {
    struct Entry {
        std::filesystem::file_time_type written;
        std::filesystem::path path;
    };
    std::vector<Entry> entries;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        // Temporary files end in .tmp, so they are neither counted nor removed here.
        if (path.extension() != ".navmesh" || !ValidKey(path.stem().string()) || path == kept) continue;
        std::error_code timeError;
        const auto written = std::filesystem::last_write_time(path, timeError);
        if (!timeError) entries.push_back({written, path});
    }
    if (entries.size() + 1 <= capacity) return;
    // The 1 stands for `kept`, which is not in the list. With a capacity of 512 and 514 other
    // meshes, 514 + 1 - 512 = 3 go, leaving 511 and the new one.
    const std::size_t excess = entries.size() + 1 - capacity;
    // Only the oldest `excess` entries need to be in order; the check above keeps that count from
    // going below 1.
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(excess), entries.end(),
                      [](const Entry& a, const Entry& b) { return a.written < b.written; });
    for (std::size_t i = 0; i < excess; ++i) std::filesystem::remove(entries[i].path, error);
}

}  // namespace App
