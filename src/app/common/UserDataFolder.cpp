/*
 * Works out where the user's files go and how time-stamped files are named. The folder rules take
 * the environment values as arguments and touch no disk; UserDataFolder feeds them the real
 * environment and creates the result. An empty path means failure, so test for it before appending
 * a name.
 */
#include "app/common/UserDataFolder.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace App {

namespace {
constexpr const char* FOLDER = "soldier-zones";
}

std::filesystem::path UserDataFolderFor(const char* xdgDataHome, const char* home) {
    // A null becomes empty text first: building a path from a null pointer is undefined.
    const std::filesystem::path xdg = xdgDataHome ? xdgDataHome : "";
    if (!xdg.empty() && xdg.is_absolute()) return xdg / FOLDER;
    const std::filesystem::path h = home ? home : "";
    if (!h.empty() && h.is_absolute()) return h / ".local" / "share" / FOLDER;
    return {};
}

std::filesystem::path UserCacheFolderFor(const char* xdgCacheHome, const char* home) {
    const std::filesystem::path xdg = xdgCacheHome ? xdgCacheHome : "";
    if (!xdg.empty() && xdg.is_absolute()) return xdg / FOLDER;
    const std::filesystem::path h = home ? home : "";
    if (!h.empty() && h.is_absolute()) return h / ".cache" / FOLDER;
    return {};
}

std::filesystem::path UserDataFolder() {
    std::filesystem::path folder = UserDataFolderFor(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    if (folder.empty()) return folder;
    std::error_code error;
    // Makes missing parents too; a folder that already exists is no error.
    std::filesystem::create_directories(folder, error);
    return error ? std::filesystem::path() : folder;
}

std::string TimestampedName(const std::string& prefix, long long epochMilliseconds, const std::string& extension) {
    const std::time_t seconds = static_cast<std::time_t>(epochMilliseconds / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[64];
    // Local time, with tm_year counted from 1900 and tm_mon from 0. In UTC, 90061005 gives
    // 19700102-010101-005.
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(epochMilliseconds % 1000));
    return prefix + "-" + stamp + extension;
}

}  // namespace App
