/*
 * Synthesizes each clip of the game from its recipe and hands out the samples by index. The
 * constructor calls Render per clip, which adds the oscillators, then the noise bursts, into one
 * buffer and scales the result to the recipe's peak. Clips are stored in the order of
 * Platform::Audio::ClipNames(), and IndexOf relies on that same order.
 */
#include "app/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Audio.h"
#include "platform/Math.h"

namespace App {

namespace {

constexpr float TWO_PI = 2.0f * Platform::Math::PI;
// Every note ends with a short fade, so no clip ends in a click.
constexpr float END_FADE_SECONDS = 0.008f;

// `phase` counts whole cycles, and only its fraction matters. The triangle starts at 1, reaches -1
// at half a cycle and returns.
float WaveAt(Wave wave, float phase) {
    const float p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(TWO_PI * p);
        case Wave::Triangle: return 4.0f * std::abs(p - 0.5f) - 1.0f;
        case Wave::Square: return p < 0.5f ? 1.0f : -1.0f;
        case Wave::Saw: return 2.0f * p - 1.0f;
    }
    return 0.0f;
}

float Envelope(float t, float length, float attack, float decay) {
    if (t < 0.0f || t >= length) return 0.0f;
    float e = attack > 0.0f && t < attack ? t / attack : 1.0f;
    // The decay counts from the end of the attack: with attack 0.01 and decay 0.1, t = 0.11 gives
    // exp(-1), about 0.37. A decay of 0 holds the level.
    if (decay > 0.0f) e *= std::exp(-(t - std::min(t, attack)) / decay);
    const float left = length - t;
    if (left < END_FADE_SECONDS) e *= left / END_FADE_SECONDS;
    return e;
}

// Moves by equal ratios, as pitch is heard: halfway from 400 to 100 is 200, not 250. A ratio needs
// both ends above zero, otherwise the glide is linear.
float Glide(float from, float to, float fraction) {
    if (from <= 0.0f || to <= 0.0f) return from + (to - from) * fraction;
    return from * std::pow(to / from, fraction);
}

float LowPassCoefficient(float hertz, int rate) {
    return 1.0f - std::exp(-TWO_PI * std::max(hertz, 1.0f) / static_cast<float>(rate));
}

void AddOscillator(std::vector<float>& out, const Oscillator& n, int rate) {
    const auto first = static_cast<std::size_t>(n.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(n.length * static_cast<float>(rate));
    float phase = 0.0f, filtered = 0.0f;
    // A coefficient of 1 makes `filtered` equal the wave, so no cutoff means no filtering.
    const float filter = n.cutoff > 0.0f ? LowPassCoefficient(n.cutoff, rate) : 1.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float hz = Glide(n.from, n.to, t / n.length);
        if (n.vibratoRate > 0.0f) hz *= 1.0f + n.vibratoDepth * std::sin(TWO_PI * n.vibratoRate * t);
        // The phase is accumulated rather than computed from hz * t, so a changing pitch bends the
        // wave without jumps.
        phase += hz / static_cast<float>(rate);
        filtered += (WaveAt(n.wave, phase) - filtered) * filter;
        out[first + i] += filtered * n.level * Envelope(t, n.length, n.attack, n.decay);
    }
}

// `seed` is a reference, so a clip's second burst continues the sequence instead of repeating the
// first.
void AddNoise(std::vector<float>& out, const NoiseBurst& n, int rate, std::uint32_t& seed) {
    const auto first = static_cast<std::size_t>(n.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(n.length * static_cast<float>(rate));
    float filtered = 0.0f, pulsePhase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float fraction = t / n.length;
        // A fixed generator: the same clips on every machine and in every run.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits map to -1 up to just below 1; 2^23 gives 0.
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
        filtered += (white - filtered) * LowPassCoefficient(Glide(n.from, n.to, fraction), rate);
        float chop = 1.0f;
        if (n.pulseDepth > 0.0f) {
            pulsePhase += (n.pulseFrom + (n.pulseTo - n.pulseFrom) * fraction) / static_cast<float>(rate);
            const float p = pulsePhase - std::floor(pulsePhase);
            // Each pulse starts at full level and falls towards 1 - pulseDepth: a depth of 0.6
            // goes from 1 to about 0.4.
            chop = 1.0f - n.pulseDepth + n.pulseDepth * std::exp(-p * 8.0f);
        }
        out[first + i] += filtered * n.level * chop * Envelope(t, n.length, n.attack, n.decay);
    }
}

std::vector<float> Render(const ClipRecipe& recipe, int rate, std::uint32_t seed) {
    std::vector<float> out(static_cast<std::size_t>(recipe.length * static_cast<float>(rate)), 0.0f);
    for (const Oscillator& n : recipe.oscillators) AddOscillator(out, n, rate);
    for (const NoiseBurst& n : recipe.noise) AddNoise(out, n, rate, seed);
    float loudest = 0.0f;
    for (const float s : out) loudest = std::max(loudest, std::abs(s));
    // Levels in a recipe count only relative to each other: a loudest sample of 2.5 with peak 0.5
    // scales all by 0.2. An all-silent clip is skipped, as it would divide by zero.
    if (loudest > 0.0f)
        for (float& s : out) s *= recipe.peak / loudest;
    return out;
}

}  // namespace

SoundBank::SoundBank(const SoundSet& sounds, int rate)
    : sampleRate(rate >= 8000 && rate <= 192000 ? rate : DEFAULT_SAMPLE_RATE) {
    std::uint32_t seed = 0x5eed;
    for (const std::string_view name : Platform::Audio::ClipNames()) {
        const auto recipe = std::find_if(sounds.begin(), sounds.end(), [&](const ClipRecipe& r) { return r.name == name; });
        // Each clip its own noise, whichever clips the set describes.
        const std::uint32_t clipSeed = seed++ * 7919u;
        // A name without a recipe still gets an empty entry, otherwise the later indices would
        // shift.
        clips.push_back(recipe == sounds.end() ? std::vector<float>() : Render(*recipe, sampleRate, clipSeed));
    }
}

int SoundBank::IndexOf(std::string_view clip) const {
    const auto names = Platform::Audio::ClipNames();
    for (std::size_t i = 0; i < names.size() && i < clips.size(); ++i)
        if (names[i] == clip) return static_cast<int>(i);
    return -1;
}

const std::vector<float>& SoundBank::Samples(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<float> none;
    return index >= 0 && index < Count() ? clips[static_cast<std::size_t>(index)] : none;
}

}  // namespace App
