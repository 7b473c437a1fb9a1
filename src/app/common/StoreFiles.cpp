/*
 * Carries out the preference store's file steps with plain POSIX calls, each giving back 0 or an
 * errno value that ErrorWords can turn into text. Handles are raw descriptors that the caller must
 * hand back through Close or Unlock. The object has no fields, so one shared instance serves every
 * caller of System. The order that makes a save last (lock, write, sync, close, rename, sync the
 * folder) is kept by the caller, not here.
 */
#include "app/common/StoreFiles.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>

#include "platform/DataText.h"
#include "platform/RegularFile.h"

namespace Platform {

namespace {

// Another game saving holds the lock for a few milliseconds; one that hangs is not waited for.
constexpr auto LOCK_PATIENCE = std::chrono::seconds(2);
constexpr auto LOCK_RETRY = std::chrono::milliseconds(5);

class SystemFiles final : public StoreFiles {
public:
    // The text is added to what the caller's string already holds. `detail` is set only for
    // NotRegular and Failed.
    Read ReadRegular(const std::filesystem::path& file, std::string& text, std::string& detail) override {
        RegularFile read = ReadRegularFile(file);
        switch (read.outcome) {
            case RegularFile::Outcome::Whole: text += read.text; return Read::Whole;
            case RegularFile::Outcome::NotRegular: detail = DataLoading::FileKind(read.mode); return Read::NotRegular;
            case RegularFile::Outcome::CannotOpen:
                if (read.error == ENOENT || read.error == ENOTDIR) return Read::Missing;  // nothing saved yet
                break;
            case RegularFile::Outcome::TooLarge:  // no limit is asked for
            case RegularFile::Outcome::Failed: break;
        }
        detail = ErrorWords(read.error);
        return Read::Failed;
    }

    int MakeFolders(const std::filesystem::path& folder) override {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        return ec ? ec.value() : 0;
    }

    int Lock(const std::filesystem::path& lockFile, int& handle) override {
        // O_CLOEXEC keeps a program started later from inheriting the descriptor, and the lock
        // with it.
        handle = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
        if (handle < 0) return errno;
        const auto deadline = std::chrono::steady_clock::now() + LOCK_PATIENCE;
        // The lock belongs to this opening of the file, so a second Lock in the same process waits
        // as well: the preference store lets go of its own before it sets a file aside. Asking
        // without blocking is what lets the deadline work.
        while (::flock(handle, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            // A held lock or an interrupted call is tried again until the deadline; any other
            // error ends the wait at once.
            if ((error != EWOULDBLOCK && error != EINTR) || std::chrono::steady_clock::now() > deadline) {
                ::close(handle);
                return error == EWOULDBLOCK ? EBUSY : error;
            }
            std::this_thread::sleep_for(LOCK_RETRY);
        }
        return 0;
    }

    void Unlock(int handle) override { ::close(handle); }  // closing drops the lock

    int CreateNew(const std::filesystem::path& file, int& handle) override {
        // O_EXCL makes a name already taken fail with EEXIST, so an existing file is never
        // truncated.
        handle = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644);
        return handle < 0 ? errno : 0;
    }

    int Write(int handle, std::string_view bytes) override {
        std::size_t done = 0;
        // One write may take only part of the bytes: if 4096 of 10000 go out, the next call starts
        // at 4096.
        while (done < bytes.size()) {
            const ssize_t n = ::write(handle, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            done += static_cast<std::size_t>(n);
        }
        return 0;
    }

    int Sync(int handle) override { return ::fsync(handle) == 0 ? 0 : errno; }
    // A close can still report a failed write, so its result counts towards whether the file is
    // whole.
    int Close(int handle) override { return ::close(handle) == 0 ? 0 : errno; }

    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    }

    int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override {
        // Checks and moves in one step. EEXIST tells the caller to try its next name.
        if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
        if (errno != EINVAL && errno != ENOSYS) return errno;
        // A file system without the flag: look, then move (the store's lock keeps other games out).
        struct stat info{};
        // lstat does not follow links, so even a link that points nowhere counts as a taken name.
        if (::lstat(to.c_str(), &info) == 0) return EEXIST;
        return Rename(from, to);
    }

    int Remove(const std::filesystem::path& file) override { return ::unlink(file.c_str()) == 0 ? 0 : errno; }

    int SyncFolder(const std::filesystem::path& folder) override {
        // A bare file name has an empty parent path, which means the working folder.
        const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return errno;
        // Kept before the close, which could change errno.
        const int result = ::fsync(fd) == 0 ? 0 : errno;
        ::close(fd);
        return result;
    }
};

}  // namespace

std::shared_ptr<StoreFiles> StoreFiles::System() {
    static const std::shared_ptr<StoreFiles> files = std::make_shared<SystemFiles>();
    return files;
}

std::string ErrorWords(int error) {
    // Lowered at the start to fit inside a log line: "Permission denied" becomes "permission
    // denied".
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

}  // namespace Platform
