#pragma once
// The file operations under the preference store, one call per system call that matters for
// durability, so that a test can put a fault-injecting disk under the store (one that fails any
// step, or loses every write not yet synced). Each call returns 0 or an errno value.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Platform {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;

    enum class Read { Missing, Whole, NotRegular, Failed };
    /// Reads `file` whole when it is a regular file; it is opened without blocking and checked
    /// first, so a pipe or a device never holds the caller. `detail`: the reason for NotRegular
    /// ("a folder", "a pipe" ...) and Failed (the system's words).
    virtual Read ReadRegular(const std::filesystem::path& file, std::string& text, std::string& detail) = 0;

    virtual int MakeFolders(const std::filesystem::path& folder) = 0;
    /// An exclusive lock on `lockFile` (made when missing), waited for a short while at most.
    virtual int Lock(const std::filesystem::path& lockFile, int& handle) = 0;
    virtual void Unlock(int handle) = 0;
    /// Creates `file`, which must not exist yet, for writing.
    virtual int CreateNew(const std::filesystem::path& file, int& handle) = 0;
    virtual int Write(int handle, std::string_view bytes) = 0;
    virtual int Sync(int handle) = 0;
    virtual int Close(int handle) = 0;
    /// Replaces `to` by `from` atomically.
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    /// Moves `from` to `to` only when `to` does not exist (EEXIST otherwise).
    virtual int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
    virtual int Remove(const std::filesystem::path& file) = 0;
    /// Makes the folder's entries (a rename into it) durable.
    virtual int SyncFolder(const std::filesystem::path& folder) = 0;

    /// The operating system's files.
    static std::shared_ptr<StoreFiles> System();
};

/// The system's words for an errno value, lower case ("permission denied").
std::string ErrorWords(int error);

}  // namespace Platform
