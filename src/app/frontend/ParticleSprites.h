#pragma once
// Particle effects become a few sprites: sparks of a burst, a flat ring, a glow.
#include <vector>

#include "app/frontend/DrawList.h"

namespace App {

struct Sprite {
    Vec3 centre;
    /// Half the edge length in metres.
    float halfSize;
    Color color;
    /// A ring instead of a soft disc.
    bool ring;
    /// Lies flat on the ground instead of facing the camera.
    bool flat;
};

/// The sprites of one effect at its progress; nothing for a finished or invalid one.
void AppendSprites(const ParticleItem& item, std::vector<Sprite>& out);

}  // namespace App
