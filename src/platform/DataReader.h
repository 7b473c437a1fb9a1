#pragma once
// The loader's first step: a file's bytes to JSON, and a path written in a file to the file it
// names inside the data folder.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/DataModel.h"

namespace Platform::DataLoading {

/// Reads and parses `file`; null when it cannot be read or is not JSON. Faults (the reason, a
/// key written twice) go to `ctx`.
std::optional<Json> ReadJson(const std::filesystem::path& file, const FileContext& ctx);

/// The canonical file a template path written at `at` names: relative to the data folder and
/// inside it, so that neither "..", nor an absolute path, nor a symbolic link chooses a file
/// outside. Null when it does not (reported).
std::optional<std::filesystem::path> ResolveTemplatePath(const std::string& text, const std::string& at,
                                                         const FileContext& ctx);

/// The data folder of a file: the nearest folder above it holding a main scene (scene.json),
/// whatever its name; else the nearest named "data"; else the file's own folder.
std::filesystem::path FindDataRoot(const std::filesystem::path& canonicalFile);

}  // namespace Platform::DataLoading
