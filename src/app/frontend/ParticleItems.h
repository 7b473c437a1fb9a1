#pragma once
// What a particle effect shows at this moment of game time, as draw-list items. A burst or a
// ring goes off at the start of every emission cycle (each `Duration` seconds while looping,
// once for a one-shot) and its particles live `StartLifetime` seconds; a glow or a swirl shows for
// as long as the effect plays (a swirl turning once a lifetime), fading over its last lifetime
// once a one-shot stops emitting; a swirl inside another effect shows only while that one plays.
// Nothing shows before Play, during the start delay, or after Stop.
#include <vector>

#include "app/frontend/DrawList.h"
#include "platform/ParticleEffect.h"

namespace App {

/// Bursts still alive at once from a fast looping effect; older ones are dropped.
constexpr int MAX_LIVE_CYCLES = 8;
/// Metres at scale 1: how far sparks fly, a ring's final radius, a glow's radius.
constexpr float BURST_SIZE = 1.2f;
constexpr float RING_SIZE = 1.5f;
constexpr float GLOW_SIZE = 0.6f;
/// A swirl's widest circle, metres at scale 1.
constexpr float SWIRL_SIZE = 1.1f;

/// Appends the items of `effect` now; sizes follow the largest axis of its object's scale.
void AppendParticleItems(const Platform::ParticleEffect& effect, std::vector<ParticleItem>& out);

}  // namespace App
