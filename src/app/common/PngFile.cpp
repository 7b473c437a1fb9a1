#include "app/common/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace App {

bool WritePng(const std::filesystem::path& file, const std::vector<std::uint8_t>& rgba, int width, int height) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
    // Write beside the target and rename, so a crash never leaves half a picture under the real name.
    const std::filesystem::path partial = file.string() + ".part";
    if (!stbi_write_png(partial.c_str(), width, height, 4, rgba.data(), width * 4)) return false;
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    return !error;
}

}  // namespace App
