#include "app/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Audio.h"

namespace App {

namespace {

constexpr float TWO_PI = 6.28318530718f;
// Every note ends with a short fade, so no clip ends in a click.
constexpr float END_FADE_SECONDS = 0.008f;

enum class Wave { Sine, Triangle, Square, Saw };

// One pitched voice of a clip. The pitch glides exponentially from `from` to `to` hertz; the
// loudness rises over `attack` seconds and then falls with time constant `decay` (0 holds).
struct Note {
    float start = 0.0f, length = 0.1f;
    float from = 440.0f, to = 440.0f;
    Wave wave = Wave::Sine;
    float level = 1.0f;
    float attack = 0.002f, decay = 0.0f;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // hertz, fraction of the pitch
    float cutoff = 0.0f;                           // one-pole low-pass in hertz; 0 for none
};

// A burst of noise through a low-pass whose corner glides from `from` to `to` hertz; `pulseFrom`
// and `pulseTo` chop it at a rising rate (the rotor), `pulseDepth` 0..1 how deep.
struct Noise {
    float start = 0.0f, length = 0.1f;
    float from = 4000.0f, to = 1000.0f;
    float level = 1.0f;
    float attack = 0.001f, decay = 0.0f;
    float pulseFrom = 0.0f, pulseTo = 0.0f, pulseDepth = 0.0f;
};

struct Recipe {
    float length = 0.2f;
    float peak = 0.5f;  // the clip is scaled so that its loudest sample is this
    std::vector<Note> notes;
    std::vector<Noise> noises;
};

float Oscillator(Wave wave, float phase) {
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
    if (decay > 0.0f) e *= std::exp(-(t - std::min(t, attack)) / decay);
    const float left = length - t;
    if (left < END_FADE_SECONDS) e *= left / END_FADE_SECONDS;
    return e;
}

float Glide(float from, float to, float fraction) {
    if (from <= 0.0f || to <= 0.0f) return from + (to - from) * fraction;
    return from * std::pow(to / from, fraction);
}

float LowPassCoefficient(float hertz, int rate) {
    return 1.0f - std::exp(-TWO_PI * std::max(hertz, 1.0f) / static_cast<float>(rate));
}

void AddNote(std::vector<float>& out, const Note& n, int rate) {
    const auto first = static_cast<std::size_t>(n.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(n.length * static_cast<float>(rate));
    float phase = 0.0f, filtered = 0.0f;
    const float filter = n.cutoff > 0.0f ? LowPassCoefficient(n.cutoff, rate) : 1.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        float hz = Glide(n.from, n.to, t / n.length);
        if (n.vibratoRate > 0.0f) hz *= 1.0f + n.vibratoDepth * std::sin(TWO_PI * n.vibratoRate * t);
        phase += hz / static_cast<float>(rate);
        filtered += (Oscillator(n.wave, phase) - filtered) * filter;
        out[first + i] += filtered * n.level * Envelope(t, n.length, n.attack, n.decay);
    }
}

void AddNoise(std::vector<float>& out, const Noise& n, int rate, std::uint32_t& seed) {
    const auto first = static_cast<std::size_t>(n.start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(n.length * static_cast<float>(rate));
    float filtered = 0.0f, pulsePhase = 0.0f;
    for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float fraction = t / n.length;
        // A fixed generator: the same clips on every machine and in every run.
        seed = seed * 1664525u + 1013904223u;
        const float white = static_cast<float>(seed >> 8) / static_cast<float>(1u << 23) - 1.0f;
        filtered += (white - filtered) * LowPassCoefficient(Glide(n.from, n.to, fraction), rate);
        float chop = 1.0f;
        if (n.pulseDepth > 0.0f) {
            pulsePhase += (n.pulseFrom + (n.pulseTo - n.pulseFrom) * fraction) / static_cast<float>(rate);
            const float p = pulsePhase - std::floor(pulsePhase);
            chop = 1.0f - n.pulseDepth + n.pulseDepth * std::exp(-p * 8.0f);
        }
        out[first + i] += filtered * n.level * chop * Envelope(t, n.length, n.attack, n.decay);
    }
}

std::vector<float> Render(const Recipe& recipe, int rate, std::uint32_t seed) {
    std::vector<float> out(static_cast<std::size_t>(recipe.length * static_cast<float>(rate)), 0.0f);
    for (const Note& n : recipe.notes) AddNote(out, n, rate);
    for (const Noise& n : recipe.noises) AddNoise(out, n, rate, seed);
    float loudest = 0.0f;
    for (const float s : out) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
        for (float& s : out) s *= recipe.peak / loudest;
    return out;
}

// A note of a tune: `start` and `length` in seconds, the pitch in hertz.
Note Tone(float start, float length, float hz, Wave wave, float level, float decay) {
    Note n;
    n.start = start;
    n.length = length;
    n.from = n.to = hz;
    n.wave = wave;
    n.level = level;
    n.attack = 0.005f;
    n.decay = decay;
    return n;
}

Recipe RecipeFor(std::string_view clip) {
    Recipe r;
    if (clip == "shot_rifle") {
        r = {0.14f, 0.55f, {}, {}};
        r.noises.push_back({0.0f, 0.14f, 7000.0f, 1200.0f, 1.0f, 0.0005f, 0.025f});
        r.notes.push_back({0.0f, 0.1f, 190.0f, 60.0f, Wave::Sine, 0.8f, 0.001f, 0.03f});
    } else if (clip == "shot_turret") {
        r = {0.12f, 0.42f, {}, {}};
        r.notes.push_back({0.0f, 0.08f, 950.0f, 280.0f, Wave::Square, 0.5f, 0.001f, 0.02f, 0.0f, 0.0f, 3000.0f});
        r.noises.push_back({0.0f, 0.12f, 9000.0f, 3000.0f, 0.7f, 0.0005f, 0.018f});
    } else if (clip == "shot_cannon") {
        r = {0.4f, 0.7f, {}, {}};
        r.notes.push_back({0.0f, 0.35f, 130.0f, 40.0f, Wave::Sine, 1.0f, 0.002f, 0.12f});
        r.noises.push_back({0.0f, 0.4f, 2500.0f, 250.0f, 0.8f, 0.001f, 0.09f});
    } else if (clip == "hit") {
        r = {0.08f, 0.35f, {}, {}};
        r.noises.push_back({0.0f, 0.08f, 3500.0f, 900.0f, 0.8f, 0.0005f, 0.015f});
        r.notes.push_back({0.0f, 0.06f, 320.0f, 140.0f, Wave::Sine, 1.0f, 0.001f, 0.02f});
    } else if (clip == "enemy_death") {
        r = {0.45f, 0.5f, {}, {}};
        r.notes.push_back({0.0f, 0.45f, 420.0f, 85.0f, Wave::Saw, 1.0f, 0.005f, 0.22f, 9.0f, 0.04f, 1800.0f});
        r.noises.push_back({0.0f, 0.2f, 2500.0f, 600.0f, 0.4f, 0.002f, 0.06f});
    } else if (clip == "explosion") {
        r = {1.2f, 0.8f, {}, {}};
        r.noises.push_back({0.0f, 1.2f, 4500.0f, 180.0f, 1.0f, 0.002f, 0.35f});
        r.notes.push_back({0.0f, 0.9f, 75.0f, 30.0f, Wave::Sine, 0.9f, 0.003f, 0.3f});
    } else if (clip == "barrel") {
        r = {1.5f, 0.85f, {}, {}};
        r.noises.push_back({0.0f, 1.5f, 3500.0f, 120.0f, 1.0f, 0.002f, 0.45f});
        r.noises.push_back({0.07f, 0.5f, 6000.0f, 1500.0f, 0.5f, 0.001f, 0.08f});
        r.notes.push_back({0.0f, 1.2f, 60.0f, 25.0f, Wave::Sine, 1.0f, 0.003f, 0.4f});
    } else if (clip == "portal") {
        r = {0.9f, 0.4f, {}, {}};
        r.notes.push_back({0.0f, 0.9f, 180.0f, 880.0f, Wave::Sine, 0.8f, 0.3f, 0.35f, 7.0f, 0.03f});
        r.notes.push_back({0.0f, 0.9f, 270.0f, 1320.0f, Wave::Triangle, 0.4f, 0.35f, 0.3f, 7.0f, 0.03f});
        r.noises.push_back({0.0f, 0.9f, 600.0f, 5000.0f, 0.25f, 0.4f, 0.25f});
    } else if (clip == "build") {
        r = {0.6f, 0.5f, {}, {}};
        for (const float at : {0.0f, 0.12f}) {
            r.notes.push_back({at, 0.1f, 170.0f, 150.0f, Wave::Square, 0.5f, 0.001f, 0.03f, 0.0f, 0.0f, 1500.0f});
            r.noises.push_back({at, 0.08f, 5000.0f, 2000.0f, 0.5f, 0.0005f, 0.015f});
        }
        r.notes.push_back(Tone(0.25f, 0.35f, 660.0f, Wave::Triangle, 0.6f, 0.12f));
        r.notes.push_back(Tone(0.25f, 0.35f, 990.0f, Wave::Sine, 0.4f, 0.12f));
    } else if (clip == "upgrade") {
        r = {0.55f, 0.45f, {}, {}};
        const float notes[] = {1047.0f, 1319.0f, 1568.0f};
        for (int i = 0; i < 3; ++i)
            r.notes.push_back(Tone(0.09f * static_cast<float>(i), 0.55f - 0.09f * static_cast<float>(i), notes[i],
                                   Wave::Triangle, 0.6f, 0.1f));
    } else if (clip == "coin") {
        r = {0.28f, 0.32f, {}, {}};
        r.notes.push_back(Tone(0.0f, 0.06f, 988.0f, Wave::Square, 0.35f, 0.0f));
        r.notes.push_back(Tone(0.06f, 0.22f, 1319.0f, Wave::Square, 0.35f, 0.08f));
        r.notes.back().cutoff = 5000.0f;
        r.notes.front().cutoff = 5000.0f;
    } else if (clip == "tap") {
        r = {0.045f, 0.28f, {}, {}};
        r.notes.push_back({0.0f, 0.045f, 1600.0f, 1200.0f, Wave::Sine, 1.0f, 0.0005f, 0.01f});
        r.noises.push_back({0.0f, 0.01f, 8000.0f, 8000.0f, 0.3f, 0.0002f, 0.002f});
    } else if (clip == "wave") {
        r = {0.95f, 0.55f, {}, {}};
        for (const float hz : {220.0f, 277.2f, 329.6f}) {
            Note n = Tone(0.0f, 0.9f, hz, Wave::Saw, 0.4f, 0.5f);
            n.attack = 0.03f;
            n.cutoff = 1600.0f;
            r.notes.push_back(n);
        }
        r.notes.push_back({0.0f, 0.25f, 110.0f, 45.0f, Wave::Sine, 0.9f, 0.002f, 0.08f});
        r.noises.push_back({0.0f, 0.15f, 3000.0f, 500.0f, 0.4f, 0.001f, 0.04f});
    } else if (clip == "helicopter") {
        r = {3.0f, 0.5f, {}, {}};
        Noise rotor{0.0f, 3.0f, 900.0f, 700.0f, 1.0f, 0.6f, 1.4f, 9.0f, 15.0f, 0.85f};
        r.noises.push_back(rotor);
        Note hum = Tone(0.0f, 3.0f, 55.0f, Wave::Triangle, 0.35f, 1.4f);
        hum.attack = 0.6f;
        hum.to = 70.0f;
        r.notes.push_back(hum);
    } else if (clip == "win") {
        r = {1.6f, 0.55f, {}, {}};
        const float notes[] = {523.3f, 659.3f, 784.0f, 1046.5f};
        for (int i = 0; i < 4; ++i) {
            const float at = 0.14f * static_cast<float>(i);
            r.notes.push_back(Tone(at, i == 3 ? 1.1f : 0.3f, notes[i], Wave::Triangle, 0.6f, i == 3 ? 0.45f : 0.15f));
            r.notes.push_back(Tone(at, i == 3 ? 1.1f : 0.3f, notes[i] * 2.0f, Wave::Sine, 0.15f, 0.2f));
        }
    } else if (clip == "loss") {
        r = {1.7f, 0.5f, {}, {}};
        const float notes[] = {392.0f, 370.0f, 349.2f, 329.6f};
        for (int i = 0; i < 4; ++i) {
            Note n = Tone(0.28f * static_cast<float>(i), i == 3 ? 0.85f : 0.3f, notes[i], Wave::Saw, 0.5f,
                          i == 3 ? 0.4f : 0.2f);
            n.cutoff = 1200.0f;
            if (i == 3) {
                n.vibratoRate = 5.0f;
                n.vibratoDepth = 0.012f;
            }
            r.notes.push_back(n);
        }
    }
    return r;
}

}  // namespace

SoundBank::SoundBank(int rate) : sampleRate(rate >= 8000 && rate <= 192000 ? rate : DEFAULT_SAMPLE_RATE) {
    const auto names = Platform::Audio::ClipNames();
    std::uint32_t seed = 0x5eed;
    for (const std::string_view name : names) clips.push_back(Render(RecipeFor(name), sampleRate, seed++ * 7919u));
}

int SoundBank::IndexOf(std::string_view clip) const {
    const auto names = Platform::Audio::ClipNames();
    for (std::size_t i = 0; i < names.size() && i < clips.size(); ++i)
        if (names[i] == clip) return static_cast<int>(i);
    return -1;
}

const std::vector<float>& SoundBank::Samples(int index) const {
    static const std::vector<float> none;
    return index >= 0 && index < Count() ? clips[static_cast<std::size_t>(index)] : none;
}

}  // namespace App
