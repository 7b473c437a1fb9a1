#include "app/frontend/ParticleSprites.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {
// A small integer hash: the same seed gives the same sparks every frame.
float Hash01(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0x1000000);
}

float EaseOut(float t) { return 1.0f - (1.0f - t) * (1.0f - t); }

void Burst(const ParticleItem& item, float t, std::vector<Sprite>& out) {
    const int count = std::clamp(item.count, 1, 256);
    const float fade = 1.0f - t;
    // A quick flash at the centre, then sparks flying out and shrinking.
    if (t < 0.35f) {
        Color flash = item.color;
        flash.a *= 1.0f - t / 0.35f;
        out.push_back({item.position, item.size * 0.45f * (0.6f + t), flash, false, false});
    }
    for (int i = 0; i < count; ++i) {
        const std::uint32_t k = item.seed * 9781u + static_cast<std::uint32_t>(i) * 6271u;
        const float yaw = Hash01(k) * 2.0f * Platform::Math::PI;
        const float up = 0.15f + 0.85f * Hash01(k + 1);  // mostly upward: bursts sit on the ground
        const float spread = std::sqrt(1.0f - up * up);
        const Vec3 dir(spread * std::sin(yaw), up, spread * std::cos(yaw));
        const float reach = item.size * (0.6f + 0.4f * Hash01(k + 2));
        Color c = item.color;
        c.a *= fade;
        out.push_back({item.position + dir * reach * EaseOut(t), item.size * 0.08f * (0.4f + fade), c, false, false});
    }
}
}  // namespace

// Sparks on a rising spiral: each climbs and closes in over one turn of the cycle, then starts
// again at the rim, so the vortex never stops turning.
void Swirl(const ParticleItem& item, float t, std::vector<Sprite>& out) {
    constexpr float HEIGHT = 1.8f;  // times the size: how high a spark climbs
    constexpr float TURNS = 1.25f;
    const int count = std::clamp(item.count, 1, 256);
    for (int i = 0; i < count; ++i) {
        const float offset = static_cast<float>(i) / static_cast<float>(count);
        const float u = std::fmod(t + offset, 1.0f);
        const float angle = 2.0f * Platform::Math::PI * (TURNS * u + offset * 3.0f);
        const float radius = item.size * (1.0f - 0.75f * u);
        Color c = item.color;
        c.a *= std::sin(Platform::Math::PI * u);
        const Vec3 at = item.position + Vec3(radius * std::cos(angle), item.size * HEIGHT * u - 0.9f, radius * std::sin(angle));
        out.push_back({at, item.size * 0.09f * (1.2f - u), c, false, false});
    }
}

void AppendSprites(const ParticleItem& item, std::vector<Sprite>& out) {
    if (!(item.size > 0.0f) || !(item.progress >= 0.0f) || item.progress > 1.0f) return;
    const float t = item.progress;
    switch (item.kind) {
        case ParticleKind::Burst:
            Burst(item, t, out);
            break;
        case ParticleKind::Ring: {
            Color c = item.color;
            c.a *= 1.0f - t;
            out.push_back({item.position + Vec3(0.0f, 0.03f, 0.0f), item.size * (0.15f + 0.85f * EaseOut(t)), c,
                           true, true});
            break;
        }
        case ParticleKind::Glow: {
            // Breathes a little over its life so a standing glow still looks alive.
            const float pulse = 1.0f + 0.08f * std::sin(t * 2.0f * Platform::Math::PI * 3.0f);
            out.push_back({item.position, item.size * pulse, item.color, false, false});
            break;
        }
        case ParticleKind::Swirl:
            Swirl(item, t, out);
            break;
    }
}

}  // namespace App
