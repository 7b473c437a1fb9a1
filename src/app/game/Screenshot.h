#pragma once
// Screenshots as PNG files in the user's data folder.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace App {

/// Writes RGBA bytes (top row first) of `width` x `height` pixels as a PNG; false on failure.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace App
