#pragma once

#include <cstdint>

namespace App {

// A number in 0..1 from a seed and an index, the same every frame: effects draw their scatter
// (directions, sizes, delays) from it so a picture of the same moment is the same picture.
inline float EffectHash(std::uint32_t seed, int i) {
    std::uint32_t h = seed ^ (static_cast<std::uint32_t>(i) * 0x9E3779B9u);
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

}  // namespace App
