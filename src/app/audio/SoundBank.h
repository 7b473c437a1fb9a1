#pragma once
// Every clip of the game, synthesized once at start-up from the recipes of data/sounds.json
// (oscillators, noise, envelopes, filters), so that no recorded sound ships with the game. Mono
// samples in -1..1 at one sample rate.
#include <string_view>
#include <vector>

#include "app/audio/SoundRecipes.h"

namespace App {

class SoundBank {
public:
    /// Samples per second the clips are made at unless asked otherwise.
    static constexpr int DEFAULT_SAMPLE_RATE = 48000;

    /// Makes every clip of Platform::Audio::ClipNames() from its recipe in `sounds` at
    /// `sampleRate` (samples per second, 8000..192000; others fall back to the default). A clip
    /// without a recipe is silent.
    explicit SoundBank(const SoundSet& sounds = {}, int sampleRate = DEFAULT_SAMPLE_RATE);

    int SampleRate() const { return sampleRate; }
    /// Index of `clip` in the bank, or -1 for a name it does not have.
    int IndexOf(std::string_view clip) const;
    /// The samples of clip `index`; empty for an index out of range.
    const std::vector<float>& Samples(int index) const;
    /// Number of clips.
    int Count() const { return static_cast<int>(clips.size()); }

private:
    int sampleRate;
    std::vector<std::vector<float>> clips;
};

}  // namespace App
