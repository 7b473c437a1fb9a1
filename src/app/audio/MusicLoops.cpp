#include "app/audio/MusicLoops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace App {

namespace {
constexpr float TAU = 6.2831853f;
// Each voice's share of the loop's sum; the loop peaks below full scale.
constexpr float KICK = 0.55f, SNARE = 0.22f, HAT = 0.07f, BASS = 0.28f, PAD = 0.07f, LEAD = 0.16f;

// Natural minor, major, dorian and phrygian steps.
constexpr MusicTheme THEMES[] = {
    {"outpost", 118.0f, 55, {0, 2, 4, 5, 7, 9, 11}, {0, 4, 5, 3}, 0b10110110u, 0.6f},
    {"lanes", 124.0f, 57, {0, 2, 4, 5, 7, 9, 11}, {0, 5, 3, 4}, 0b11011010u, 0.7f},
    {"desert", 108.0f, 52, {0, 1, 3, 5, 7, 8, 10}, {0, 1, 0, 6}, 0b10010110u, 0.5f},
    {"quarry", 112.0f, 50, {0, 2, 3, 5, 7, 9, 10}, {0, 3, 6, 4}, 0b10101010u, 0.55f},
    {"depot", 126.0f, 53, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 6, 4}, 0b11101010u, 0.65f},
    {"snow", 104.0f, 60, {0, 2, 4, 5, 7, 9, 11}, {0, 3, 5, 4}, 0b10010010u, 0.4f},
    {"fortress", 132.0f, 48, {0, 2, 3, 5, 7, 8, 10}, {0, 6, 5, 4}, 0b10111011u, 0.7f},
    {"last_stand", 140.0f, 50, {0, 2, 3, 5, 7, 8, 10}, {0, 5, 3, 4}, 0b11111010u, 0.8f},
};

float Frequency(int midi) { return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f); }

// The note `degree` steps up the theme's scale from its root, octaves wrapping.
int Note(const MusicTheme& t, int degree) {
    const int octave = degree >= 0 ? degree / 7 : -((6 - degree) / 7);
    return t.root + 12 * octave + t.scale[((degree % 7) + 7) % 7];
}

// A repeatable noise source: the same loop on every start.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

// Adds a tone of `seconds` from `start` (seconds into the loop), wrapping round the loop's end
// so the join is seamless; `shape` 0 a sine, 1 a soft square, 2 a saw.
void AddTone(std::vector<float>& out, int rate, float start, float seconds, float hz, float gain, int shape,
             float attack, float decay) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float phase = std::fmod(hz * t, 1.0f);
        float wave = std::sin(TAU * phase);
        if (shape == 1) wave = std::tanh(3.0f * wave);
        if (shape == 2) wave = 2.0f * phase - 1.0f;
        const float rise = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
        const float fall = std::exp(-t / decay);
        const float end = std::min(1.0f, (seconds - t) * 200.0f);  // no click at the note's end
        out[(first + i) % out.size()] += wave * gain * rise * fall * end;
    }
}

void AddKick(std::vector<float>& out, int rate, float start) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    float phase = 0.0f;
    for (int i = 0; i < rate / 5; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        phase += (50.0f + 110.0f * std::exp(-t * 30.0f)) / static_cast<float>(rate);
        out[(first + i) % out.size()] += std::sin(TAU * phase) * KICK * std::exp(-t * 9.0f);
    }
}

void AddNoiseHit(std::vector<float>& out, int rate, float start, float seconds, float gain, float brightness,
                 Noise& noise) {
    const auto first = static_cast<std::size_t>(start * static_cast<float>(rate));
    float low = 0.0f;
    const auto count = static_cast<std::size_t>(seconds * static_cast<float>(rate));
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        const float n = noise.Next();
        low += (n - low) * (1.0f - brightness);
        const float high = n - low;  // brightness keeps the hiss, drops the rumble
        out[(first + i) % out.size()] += high * gain * std::exp(-t / (seconds * 0.3f));
    }
}

std::vector<float> BuildLoop(const MusicTheme& t, int rate) {
    const float beat = 60.0f / t.tempo;
    const float bar = beat * MusicLoops::BEATS_PER_BAR;
    std::vector<float> out(static_cast<std::size_t>(bar * MusicLoops::BARS * static_cast<float>(rate)), 0.0f);
    Noise noise;
    for (int b = 0; b < MusicLoops::BARS; ++b) {
        const float at = bar * static_cast<float>(b);
        const int chord = t.chords[b];
        // Drums: kick on every beat, a snare on two and four, hats on the eighths.
        for (int k = 0; k < MusicLoops::BEATS_PER_BAR; ++k) {
            const float on = at + beat * static_cast<float>(k);
            AddKick(out, rate, on);
            if (k % 2 == 1) AddNoiseHit(out, rate, on, 0.18f, SNARE, 0.55f, noise);
            for (int h = 0; h < 2; ++h) AddNoiseHit(out, rate, on + beat * 0.5f * static_cast<float>(h), 0.05f,
                                                    HAT * (h ? 1.0f : 0.6f), 0.95f, noise);
        }
        // Bass: the chord's root on the eighths, an octave jump on the off-beats.
        for (int e = 0; e < 8; ++e) {
            const int note = Note(t, chord) - 24 + (e % 2 ? 12 : 0);
            AddTone(out, rate, at + beat * 0.5f * static_cast<float>(e), beat * 0.45f, Frequency(note), BASS, 1, 0.005f,
                    0.18f);
        }
        // Chords: a soft pad of root, third and fifth held through the bar.
        for (int voice = 0; voice < 3; ++voice)
            AddTone(out, rate, at, bar * 0.98f, Frequency(Note(t, chord + 2 * voice)), PAD, 0, 0.08f, 2.0f);
        // Lead: an arpeggio up the chord on the pattern's eighths.
        for (int e = 0; e < 8; ++e) {
            if (!((t.leadPattern >> e) & 1u)) continue;
            const int step = (e * 3 + b) % 5;
            const int degree = chord + (step < 3 ? 2 * step : 7 + 2 * (step - 3));
            AddTone(out, rate, at + beat * 0.5f * static_cast<float>(e), beat * 0.4f, Frequency(Note(t, degree) + 12),
                    LEAD * t.leadBrightness, 2, 0.004f, 0.12f);
        }
    }
    // A gentle ceiling: the sum of many voices never reaches full scale.
    for (float& s : out) s = std::tanh(s * 1.1f) * 0.9f;
    return out;
}
}  // namespace

std::span<const MusicTheme> MusicLoops::Themes() { return THEMES; }

std::vector<float> MusicLoops::MakeLoop(const MusicTheme& theme, int sampleRate) { return BuildLoop(theme, sampleRate); }

}  // namespace App
