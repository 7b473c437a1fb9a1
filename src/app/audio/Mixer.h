#pragma once
// The game's sound output: plays clips of the sound bank on a limited set of voices and mixes
// them into one mono stream. When every voice is taken the oldest one gives way. The sum goes
// through a limiter (fast attack, slow release) and a soft ceiling, so that however many sounds
// play at once no sample reaches full scale. The audio device's thread calls Render while the
// game's thread calls Play; a lock keeps the voice list whole between them.
#include <cstdint>
#include <mutex>
#include <vector>

#include "app/audio/MusicLoops.h"
#include "app/audio/SoundBank.h"
#include "platform/Audio.h"

namespace App {

class Mixer : public Platform::Audio {
public:
    /// Voices that may sound at once.
    static constexpr int MAX_VOICES = 16;
    /// Gain of each voice in the sum, before the limiter.
    static constexpr float VOICE_GAIN = 0.6f;
    /// Level above which the limiter turns the gain down, fraction of full scale.
    static constexpr float LIMIT_THRESHOLD = 0.7f;
    /// No output sample is louder than this, fraction of full scale.
    static constexpr float CEILING = 0.95f;
    /// Gain of the music in the sum at full music volume, under the effects; and the share of it
    /// left while ducked.
    static constexpr float MUSIC_GAIN = 0.32f;
    static constexpr float DUCKED_SHARE = 0.3f;

    explicit Mixer(const SoundSet& sounds = {}, int sampleRate = SoundBank::DEFAULT_SAMPLE_RATE);

    /// Makes the clips anew from `sounds` (the sounds file read again); voices sounding stop.
    void SetSounds(const SoundSet& sounds);

    /// Writes the next `frames` mono samples (-1..1) into `out`; nothing for a null buffer.
    void Render(float* out, int frames);

    /// Samples per second of the output.
    int SampleRate() const { return bank.SampleRate(); }
    /// Voices sounding now.
    int VoicesPlaying() const;
    /// Voices cut short so far because a newer sound needed the voice.
    std::int64_t DroppedVoices() const;
    const SoundBank& Bank() const { return bank; }

    /// Starts `theme`'s loop (made the first time it is asked for), or stops the music.
    void SetMusic(std::string_view theme) override;
    /// The theme playing now, "" for none.
    std::string_view MusicTheme() const;

protected:
    void StartVoice(std::string_view clip, float volume) override;

private:
    struct Voice {
        int clip = -1;
        std::size_t position = 0;
        float volume = 0.0f;
    };

    float Limit(float sample);

    SoundBank bank;
    // Made on first use, one theme at a time, on the game's thread.
    std::vector<std::vector<float>> musicLoops;
    int music = -1;
    std::size_t musicPosition = 0;
    float musicGain = 0.0f;
    mutable std::mutex lock;
    std::vector<Voice> voices;  // oldest first
    std::int64_t dropped = 0;
    float outputGain = 0.0f;    // follows OutputGain() smoothly, so a mute or a slider does not click
    float limiterGain = 1.0f;
    float gainStep = 0.0f;
    float attack = 0.0f;
    float release = 0.0f;
};

}  // namespace App
