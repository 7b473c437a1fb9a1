#include "app/frontend/BreakEffects.h"
#include "app/frontend/EffectHash.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/MeshRenderer.h"
#include "platform/Scene.h"

namespace App {

namespace {
constexpr float GRAVITY = 9.8f;
// Chunks along the part's longest side; the other sides get as many as keep the chunks about cubic.
constexpr int CHUNKS_ALONG = 8;
constexpr int MAX_CHUNKS_ACROSS = 3;
// A chunk is a little smaller than its share of the part, so the pieces read as pieces.
constexpr float CHUNK_SHARE = 0.85f;
// Metres per second: how fast chunks are thrown out and up at most.
constexpr float THROW_OUT = 3.5f;
constexpr float THROW_UP = 4.5f;
// The chunks fade out over this last share of their time.
constexpr float FADE_SHARE = 0.4f;

float Volume(const Mat4& m) { return std::abs(glm::determinant(glm::mat3(m))); }
}  // namespace

void BreakEffects::BeginFrame(Platform::Scene& current) {
    const double time = current.GetTime().time;
    if (&current != scene || time < now) {
        parts.clear();
        breaks.clear();
    }
    scene = &current;
    now = time;
    ++frame;
    std::erase_if(breaks, [&](const Break& b) { return now - b.start > b.seconds; });
}

bool BreakEffects::Watch(const Platform::MeshRenderer& renderer, const ShapeItem& item) {
    auto [it, fresh] = parts.try_emplace(&renderer);
    Part& part = it->second;
    if (part.life != renderer.Life()) {
        part = Part();
        part.life = renderer.Life();
        fresh = true;
    }
    part.seenFrame = frame;
    if (part.broken) return false;
    const float volume = Volume(item.model);
    if (fresh || volume >= part.volume) {
        part.whole = item;
        part.volume = volume;
        return true;
    }
    if (volume >= BROKEN_VOLUME * part.volume) return true;
    part.broken = true;
    const Vec3 at(part.whole.model[3]);
    const auto seed = static_cast<std::uint32_t>(std::lround(at.x * 97.0f + at.y * 57.0f + at.z * 131.0f)) * 2654435761u;
    breaks.push_back({part.whole, now, renderer.GetMaterial().GetFloat(SHATTER), seed});
    return false;
}

void BreakEffects::AddShapes(std::vector<ShapeItem>& out) {
    // Parts gone from the scene are forgotten; their chunks live on in `breaks`.
    std::erase_if(parts, [&](const auto& p) { return p.second.seenFrame != frame; });
    for (const Break& b : breaks) {
        const float age = static_cast<float>(now - b.start);
        if (age < 0.0f || b.seconds <= 0.0f) continue;
        const Mat4& m = b.whole.model;
        const Vec3 axes[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
        const float lengths[3] = {glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2])};
        const float longest = std::max({lengths[0], lengths[1], lengths[2]});
        if (longest <= 0.0f) continue;
        int counts[3];
        for (int a = 0; a < 3; ++a)
            counts[a] = std::clamp(static_cast<int>(std::lround(CHUNKS_ALONG * lengths[a] / longest)), 1,
                                   lengths[a] == longest ? CHUNKS_ALONG : MAX_CHUNKS_ACROSS);
        const Vec3 centre(m[3]);
        // The ground the part stood on: the lowest of its box's corners.
        float ground = centre.y;
        for (int a = 0; a < 3; ++a) ground -= 0.5f * std::abs(axes[a].y);
        const float fade = std::clamp((1.0f - age / b.seconds) / FADE_SHARE, 0.0f, 1.0f);
        int n = 0;
        for (int i = 0; i < counts[0]; ++i)
            for (int j = 0; j < counts[1]; ++j)
                for (int k = 0; k < counts[2]; ++k, ++n) {
                    const Vec3 local((i + 0.5f) / counts[0] - 0.5f, (j + 0.5f) / counts[1] - 0.5f,
                                     (k + 0.5f) / counts[2] - 0.5f);
                    const Vec3 from = Vec3(m * glm::vec4(local, 1.0f));
                    Vec3 outward = from - centre;
                    outward.y = 0.0f;
                    const float reach = glm::length(outward);
                    outward = reach > 1e-4f ? outward / reach : Vec3(1.0f, 0.0f, 0.0f);
                    // Thrown away from the middle, some to either face, all of them up.
                    const Vec3 face = glm::normalize(Vec3(axes[2].x, 0.0f, axes[2].z) + Vec3(1e-6f));
                    const Vec3 velocity = outward * THROW_OUT * (0.3f + 0.7f * EffectHash(b.seed, n)) +
                                          face * THROW_OUT * (EffectHash(b.seed, n + 100) * 2.0f - 1.0f) +
                                          Vec3(0.0f, THROW_UP * (0.4f + 0.6f * EffectHash(b.seed, n + 200)), 0.0f);
                    const Vec3 size(CHUNK_SHARE * lengths[0] / counts[0], CHUNK_SHARE * lengths[1] / counts[1],
                                    CHUNK_SHARE * lengths[2] / counts[2]);
                    // Flight until the chunk is back on the ground, where it lies still.
                    const float rest = ground + 0.5f * std::min({size.x, size.y, size.z});
                    const float drop = std::max(from.y - rest, 0.0f);
                    const float landing = (velocity.y + std::sqrt(velocity.y * velocity.y + 2.0f * GRAVITY * drop)) / GRAVITY;
                    const float t = std::min(age, landing);
                    Vec3 p = from + velocity * t - Vec3(0.0f, 0.5f * GRAVITY * t * t, 0.0f);
                    p.y = std::max(p.y, rest);
                    const Vec3 spinAxis =
                        glm::normalize(Vec3(EffectHash(b.seed, n + 300) - 0.5f, EffectHash(b.seed, n + 400), EffectHash(b.seed, n + 500) - 0.5f) +
                                       Vec3(0.0f, 0.1f, 0.0f));
                    ShapeItem chunk = b.whole;
                    Mat4 turn(glm::mat3(axes[0] / lengths[0], axes[1] / lengths[1], axes[2] / lengths[2]));
                    chunk.model = glm::translate(Mat4(1.0f), p) *
                                  glm::rotate(Mat4(1.0f), t * (6.0f + 8.0f * EffectHash(b.seed, n + 600)), spinAxis) * turn *
                                  glm::scale(Mat4(1.0f), size);
                    chunk.color.a *= fade;
                    if (chunk.color.a > 0.0f) out.push_back(chunk);
                }
    }
}

}  // namespace App
