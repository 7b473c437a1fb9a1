#pragma once
// Reading a file that someone else may have put there: it is opened without blocking and
// checked before any byte is read, so a pipe or a device never holds the caller, and a file
// larger than the caller allows is refused rather than read into memory.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace Platform {

struct RegularFile {
    enum class Outcome { Whole, CannotOpen, NotRegular, TooLarge, Failed };
    Outcome outcome = Outcome::Failed;
    std::string text;  // Whole: the file's bytes
    int error = 0;     // CannotOpen and Failed: the errno value
    unsigned mode = 0; // NotRegular: the file's st_mode
};

/// The file's bytes when it is a regular file of at most `maxBytes` (also while it grows).
RegularFile ReadRegularFile(const std::filesystem::path& file,
                            std::uint64_t maxBytes = std::numeric_limits<std::uint64_t>::max());

}  // namespace Platform
