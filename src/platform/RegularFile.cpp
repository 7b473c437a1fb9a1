/*
 * Reads a whole file into memory through one descriptor, refusing what is not a regular file or is
 * over the limit. Type and size are checked on the open descriptor rather than the path, so they
 * describe the very file that is read.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace Platform {

RegularFile ReadRegularFile(const std::filesystem::path& file, std::uint64_t maxBytes) {
    RegularFile read;
    // Takes errno before the closer below runs, as close may overwrite it.
    auto fail = [&](RegularFile::Outcome outcome) {
        read.outcome = outcome;
        read.error = errno;
        read.text.clear();
        return read;
    };
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before its type could
    // be checked.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return fail(RegularFile::Outcome::CannotOpen);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info{};
    if (::fstat(fd, &info) != 0) return fail(RegularFile::Outcome::Failed);
    if (!S_ISREG(info.st_mode)) {
        read.outcome = RegularFile::Outcome::NotRegular;
        read.mode = info.st_mode;
        return read;
    }
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        read.outcome = RegularFile::Outcome::TooLarge;
        return read;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any byte came; nothing is lost by asking again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return fail(RegularFile::Outcome::Failed);
        if (got == 0) break;
        read.text.append(buffer, static_cast<std::size_t>(got));
        if (read.text.size() > maxBytes) {  // it grew while being read
            read.text.clear();
            read.outcome = RegularFile::Outcome::TooLarge;
            return read;
        }
    }
    read.outcome = RegularFile::Outcome::Whole;
    return read;
}

}  // namespace Platform
