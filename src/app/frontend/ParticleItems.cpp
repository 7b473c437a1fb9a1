#include "app/frontend/ParticleItems.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace App {

namespace {
using Platform::ParticleEffect;
using Platform::ParticleLook;

// The same object's sparks fly the same way every frame, and each cycle differently.
std::uint32_t SeedOf(const ParticleEffect& effect, long cycle) {
    std::uint32_t h = 2166136261u;
    for (const char c : effect.Object().Name()) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ^ (static_cast<std::uint32_t>(cycle) * 2654435761u);
}

float BaseSize(ParticleLook look) {
    switch (look) {
        case ParticleLook::Burst:
        case ParticleLook::Explosion: return BURST_SIZE;
        case ParticleLook::Ring: return RING_SIZE;
        case ParticleLook::Glow: return GLOW_SIZE;
        case ParticleLook::Swirl: return SWIRL_SIZE;
    }
    return BURST_SIZE;
}

ParticleKind KindOf(ParticleLook look) {
    switch (look) {
        case ParticleLook::Burst:
        case ParticleLook::Explosion: return ParticleKind::Burst;
        case ParticleLook::Ring: return ParticleKind::Ring;
        case ParticleLook::Glow: return ParticleKind::Glow;
        case ParticleLook::Swirl: return ParticleKind::Swirl;
    }
    return ParticleKind::Burst;
}

ParticleItem BaseItem(const ParticleEffect& effect) {
    ParticleItem item;
    item.kind = KindOf(effect.Look());
    item.position = effect.Object().Position();
    item.color = effect.GetColor();
    const Vec3 scale = glm::abs(effect.Object().LossyScale());
    item.size = BaseSize(effect.Look()) * std::max({scale.x, scale.y, scale.z});
    return item;
}

void AppendGlow(const ParticleEffect& effect, float emitting, float lifetime, ParticleItem item,
                std::vector<ParticleItem>& out) {
    item.progress = std::fmod(emitting, lifetime) / lifetime;
    item.seed = SeedOf(effect, 0);
    // A one-shot glow dims over its particles' life once it stops emitting.
    const float over = emitting - effect.Duration();
    if (!effect.Looping() && over > 0.0f) item.color.a *= std::clamp(1.0f - over / lifetime, 0.0f, 1.0f);
    if (item.color.a > 0.0f) out.push_back(item);
}

void AppendBursts(const ParticleEffect& effect, float emitting, float lifetime, const ParticleItem& item,
                  std::vector<ParticleItem>& out) {
    // A cycle without length would go off every instant; one burst per lifetime reads the same.
    const float cycle = effect.Duration() > 0.0f ? effect.Duration() : lifetime;
    const long newest = effect.Looping() ? static_cast<long>(std::floor(emitting / cycle)) : 0;
    for (long k = newest, shown = 0; k >= 0 && shown < MAX_LIVE_CYCLES; --k, ++shown) {
        const float age = emitting - static_cast<float>(k) * cycle;
        if (age >= lifetime) break;  // older cycles are older still
        ParticleItem burst = item;
        burst.progress = age / lifetime;
        burst.seed = SeedOf(effect, k);
        out.push_back(burst);
    }
}
}  // namespace

void AppendParticleItems(const ParticleEffect& effect, std::vector<ParticleItem>& out) {
    if (!effect.IsPlaying() || effect.IsInDelay()) return;
    // A looping swirl inside another effect turns for as long as that effect's run lasts.
    if (effect.Look() == ParticleLook::Swirl && effect.Object().Parent())
        if (const auto* outer = effect.Object().Parent()->GetComponent<ParticleEffect>(); outer && !outer->IsPlaying())
            return;
    const float lifetime = effect.StartLifetime();
    if (!(lifetime > 0.0f)) return;  // particles that live no time are never seen
    const float emitting = std::max(0.0f, effect.TimeSincePlay() - effect.StartDelay());
    const ParticleItem item = BaseItem(effect);
    if (!(item.size > 0.0f)) return;
    if (effect.Look() == ParticleLook::Glow || effect.Look() == ParticleLook::Swirl)
        AppendGlow(effect, emitting, lifetime, item, out);
    else AppendBursts(effect, emitting, lifetime, item, out);
}

}  // namespace App
