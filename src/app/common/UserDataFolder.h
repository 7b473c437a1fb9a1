#pragma once
// The user's data folder: $XDG_DATA_HOME/soldier-zones, or ~/.local/share/soldier-zones; and the
// cache folder beside it.
#include <filesystem>
#include <string>

namespace App {

/// The folder for the given environment values (null or empty when unset); empty when neither
/// gives an absolute path. A relative XDG_DATA_HOME is ignored, as the XDG rules say.
std::filesystem::path UserDataFolderFor(const char* xdgDataHome, const char* home);
/// The user's cache folder for the given environment values: $XDG_CACHE_HOME/soldier-zones, or
/// ~/.cache/soldier-zones; empty when neither gives an absolute path. What lies there can be rebuilt.
std::filesystem::path UserCacheFolderFor(const char* xdgCacheHome, const char* home);
/// The folder for this process's environment, created if missing; empty when it cannot be.
std::filesystem::path UserDataFolder();
/// A file name that sorts by time: prefix-YYYYMMDD-HHMMSS-mmm.png from milliseconds since 1970.
std::string TimestampedName(const std::string& prefix, long long epochMilliseconds, const std::string& extension);

}  // namespace App
