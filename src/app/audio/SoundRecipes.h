#pragma once
// The game's sounds as authored in data/sounds.json: each clip of Platform::Audio::ClipNames()
// described by its oscillators (wave, pitch glide, vibrato, low-pass filter) and noise bursts
// (a low-pass corner that glides, an optional chop), each with its envelope (attack, decay).
// SoundBank renders them at start-up; F5 in the game reads the file again.
//
//   {"clips": {"coin": {"length": 0.28, "peak": 0.32,
//                       "oscillators": [{"start": 0, "length": 0.06, "wave": "square", "pitch": 988,
//                                        "level": 0.35, "attack": 0.005, "decay": 0, "lowPass": 5000}],
//                       "noise": [...]}, ...}}
//
// "pitch" and a noise's "lowPass" are hertz, one number or [from, to] for a glide; times are
// seconds; a decay of 0 holds the level to the end.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/DataLoader.h"

namespace App {

enum class Wave { Sine, Triangle, Square, Saw };

/// One pitched voice of a clip. The pitch glides exponentially from `from` to `to` hertz; the
/// loudness rises over `attack` seconds and then falls with time constant `decay` (0 holds).
struct Oscillator {
    float start = 0.0f, length = 0.1f;
    float from = 440.0f, to = 440.0f;
    Wave wave = Wave::Sine;
    float level = 1.0f;
    float attack = 0.002f, decay = 0.0f;
    float vibratoRate = 0.0f, vibratoDepth = 0.0f;  // hertz, fraction of the pitch
    float cutoff = 0.0f;                           // one-pole low-pass in hertz; 0 for none
};

/// A burst of noise through a low-pass whose corner glides from `from` to `to` hertz; `pulseFrom`
/// and `pulseTo` chop it at a gliding rate (the rotor), `pulseDepth` 0..1 how deep.
struct NoiseBurst {
    float start = 0.0f, length = 0.1f;
    float from = 4000.0f, to = 1000.0f;
    float level = 1.0f;
    float attack = 0.001f, decay = 0.0f;
    float pulseFrom = 0.0f, pulseTo = 0.0f, pulseDepth = 0.0f;
};

struct ClipRecipe {
    std::string name;
    float length = 0.2f;
    /// The clip is scaled so that its loudest sample is this.
    float peak = 0.5f;
    std::vector<Oscillator> oscillators;
    std::vector<NoiseBurst> noise;
};

/// The clips in the order of Platform::Audio::ClipNames().
using SoundSet = std::vector<ClipRecipe>;

/// The file under the data folder.
inline constexpr const char* SOUNDS_FILE = "sounds.json";

/// Reads and checks `file`: every clip the game plays described once, no other, every field
/// known and in range. Returns the faults (check-data's lines); `sounds` is filled only when
/// there is none.
std::vector<Platform::DataFault> ReadSounds(const std::filesystem::path& file, SoundSet& sounds);

}  // namespace App
