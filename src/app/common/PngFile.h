#pragma once
// PNG pictures: the game's screenshots and the balance report's chart.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace App {

/// Writes RGBA bytes (top row first) of `width` x `height` pixels as a PNG; false on failure.
bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height);

}  // namespace App
