/*
 * Sums the sounding clips and the current music loop sample by sample, scales the sum by a gliding
 * output gain and passes it through the limiter and the soft ceiling. StartVoice and SetMusic only
 * choose what plays; Render advances the positions, moves the gains and drops finished voices.
 * They share the voice list, the music index and the loops under one mutex, so clips and loops are
 * synthesized while it is not held.
 */
#include "app/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {
constexpr float LIMITER_ATTACK_SECONDS = 0.001f;
constexpr float LIMITER_RELEASE_SECONDS = 0.25f;
constexpr float GAIN_GLIDE_SECONDS = 0.01f;
// Closer than this to its target, the output gain lands on it: a mute is true silence.
constexpr float GAIN_SNAP = 1e-4f;
// Where the soft ceiling starts bending, fraction of the ceiling.
constexpr float KNEE = 0.8f;

// Share of the remaining gap closed per sample, so that after `seconds` about 37% of it (1/e) is
// left. 0.01 s at 48000 Hz gives 1 - exp(-1/480), about 0.0021.
float Coefficient(float seconds, int rate) { return 1.0f - std::exp(-1.0f / (seconds * static_cast<float>(rate))); }

// Linear up to the knee, then bending smoothly towards 1 without ever reaching it.
float SoftCeiling(float x) {
    const float a = std::abs(x);
    if (a <= KNEE) return x;
    // The slope is 1 on both sides of the knee, so the curve has no corner there. An input of 1.0
    // gives 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent = KNEE + (1.0f - KNEE) * std::tanh((a - KNEE) / (1.0f - KNEE));
    return std::copysign(bent, x);
}
}  // namespace

Mixer::Mixer(const SoundSet& sounds, int sampleRate) : bank(sounds, sampleRate) {
    voices.reserve(MAX_VOICES);
    // Uses the bank's rate, not the argument: the bank replaces a rate out of its range.
    attack = Coefficient(LIMITER_ATTACK_SECONDS, bank.SampleRate());
    release = Coefficient(LIMITER_RELEASE_SECONDS, bank.SampleRate());
    gainStep = Coefficient(GAIN_GLIDE_SECONDS, bank.SampleRate());
}

void Mixer::SetSounds(const SoundSet& sounds) {
    SoundBank fresh(sounds, bank.SampleRate());
    const std::lock_guard<std::mutex> hold(lock);
    bank = std::move(fresh);
    // A voice holds a clip index and a position that belong to the old samples, so none may
    // outlive the swap.
    voices.clear();
}

void Mixer::SetMusic(std::string_view theme) {
    int index = -1;
    for (std::size_t i = 0; i < MusicLoops::Themes().size(); ++i)
        if (MusicLoops::Themes()[i].name == theme) index = static_cast<int>(i);
    std::vector<float> made;
    {
        const std::lock_guard<std::mutex> guard(lock);
        // Asking for the theme already playing must not restart it.
        if (index == music) return;
        if (index < 0 || (index < static_cast<int>(musicLoops.size()) && !musicLoops[index].empty())) {
            music = index;
            musicPosition = 0;
            return;
        }
    }
    // Synthesizing takes a moment: outside the lock, so the output thread plays on meanwhile.
    made = MusicLoops::MakeLoop(MusicLoops::Themes()[static_cast<std::size_t>(index)], bank.SampleRate());
    const std::lock_guard<std::mutex> guard(lock);
    // Loops skipped over stay empty, which the check above reads as not made yet: index 3 first
    // gives four entries, 0 to 2 empty.
    if (musicLoops.size() <= static_cast<std::size_t>(index)) musicLoops.resize(static_cast<std::size_t>(index) + 1);
    musicLoops[static_cast<std::size_t>(index)] = std::move(made);
    music = index;
    musicPosition = 0;
}

std::string_view Mixer::MusicTheme() const {
    const std::lock_guard<std::mutex> guard(lock);
    return music >= 0 ? MusicLoops::Themes()[static_cast<std::size_t>(music)].name : std::string_view();
}

void Mixer::StartVoice(std::string_view clip, float volume) {
    const int index = bank.IndexOf(clip);
    // An unknown or silent clip leaves here, before it could push out a sounding voice.
    if (index < 0 || bank.Samples(index).empty()) return;
    const std::lock_guard<std::mutex> guard(lock);
    if (static_cast<int>(voices.size()) >= MAX_VOICES) {
        voices.erase(voices.begin());
        ++dropped;
    }
    voices.push_back(Voice{index, 0, volume});
}

float Mixer::Limit(float sample) {
    const float level = std::abs(sample);
    // A level of 1.4 at gain 1 wants 0.7 / 1.4 = 0.5. Silence never reaches the division, since 0
    // is not above the threshold.
    const float wanted = level * limiterGain > LIMIT_THRESHOLD ? LIMIT_THRESHOLD / level : 1.0f;
    limiterGain += (wanted - limiterGain) * (wanted < limiterGain ? attack : release);
    return SoftCeiling(sample * limiterGain) * CEILING;
}

void Mixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    const float target = OutputGain();
    const float musicTarget = MUSIC_GAIN * MusicVolume() * (MusicDucked() ? DUCKED_SHARE : 1.0f);
    const std::lock_guard<std::mutex> guard(lock);
    const std::vector<float>* loop = music >= 0 ? &musicLoops[static_cast<std::size_t>(music)] : nullptr;
    for (int i = 0; i < frames; ++i) {
        float sum = 0.0f;
        // Without a loop the gain glides to 0, so a theme started later fades in.
        musicGain += ((loop ? musicTarget : 0.0f) - musicGain) * gainStep;
        if (loop && !loop->empty()) {
            sum += (*loop)[musicPosition] * musicGain;
            musicPosition = (musicPosition + 1) % loop->size();
        }
        for (Voice& v : voices) {
            const std::vector<float>& samples = bank.Samples(v.clip);
            if (v.position < samples.size()) sum += samples[v.position++] * v.volume * VOICE_GAIN;
        }
        outputGain += (target - outputGain) * gainStep;
        if (std::abs(target - outputGain) < GAIN_SNAP) outputGain = target;
        out[i] = Limit(sum * outputGain);
    }
    // Voices are removed only after the block, which is why the loop above checks each position.
    // The order is kept, so the front stays the oldest.
    std::erase_if(voices, [this](const Voice& v) { return v.position >= bank.Samples(v.clip).size(); });
}

int Mixer::VoicesPlaying() const {
    const std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(voices.size());
}

std::int64_t Mixer::DroppedVoices() const {
    const std::lock_guard<std::mutex> guard(lock);
    return dropped;
}

}  // namespace App
