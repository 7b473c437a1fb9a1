/*
 * Records the game's sound without an audio device: sounds started on the mixer are rendered by
 * Frame in slices of game time and appended to the file. Open must come first because it makes the
 * mixer; before that Install, Frame and PlayFight do nothing. Install routes the game's own calls
 * to the mixer, while PlayFight starts sounds on it directly and drives Frame itself.
 */
#include "app/audio/SoundRecorder.h"

#include <cmath>
#include <cstdio>

#include "platform/Services.h"

namespace App {

bool SoundRecorder::Open(const std::string& wavPath, const SoundSet& sounds, std::string& error) {
    mixer = std::make_shared<Mixer>(sounds);
    path = wavPath;
    return file.Open(path, mixer->SampleRate(), error);
}

void SoundRecorder::Install() const {
    if (!mixer) return;
    // Changes a copy in which only the audio is replaced, so the log and the other services stay
    // as installed.
    Platform::Services services = Platform::Services::Get();
    services.audio = mixer;
    Platform::Services::Install(services);
}

void SoundRecorder::Frame(double seconds) {
    // The negated test turns NaN away too, which would otherwise stay in owed for good.
    if (!mixer || !(seconds > 0.0)) return;
    owed += seconds * mixer->SampleRate();
    // Whole samples go out and the fraction waits: a frame owing 367.5 writes 367 and carries 0.5,
    // so the next writes 368 and the recording keeps pace with game time.
    const auto count = static_cast<int>(std::floor(owed));
    owed -= count;
    if (count <= 0) return;
    buffer.resize(static_cast<std::size_t>(count));
    mixer->Render(buffer.data(), count);
    file.Write(buffer.data(), count);
}

void SoundRecorder::PlayFight(double seconds) {
    if (!mixer) return;
    constexpr int FPS = 60;
    const long frames = static_cast<long>(seconds * FPS);
    std::uint32_t seed = 7;
    // The fixed starting seed gives every fight the same draws; chance(30) at 60 frames a second
    // means about 18 hits a second.
    const auto chance = [&seed](int percent) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 16) % 100u) < percent;
    };
    for (long f = 0; f < frames; ++f) {
        // The soldier fires 8 shots a second, the machine-gun turret 12, the cannon one a second.
        if (f % 8 == 0) mixer->Play("shot_rifle", 0.5f);
        if (f % 5 == 0) mixer->Play("shot_turret", 0.5f);
        if (f % 60 == 30) mixer->Play("shot_cannon", 0.8f);
        if (f % 60 == 50) mixer->Play("explosion", 0.9f);
        if (chance(30)) mixer->Play("hit", 0.6f);
        if (chance(6)) {
            mixer->Play("enemy_death", 0.6f);
            mixer->Play("coin", 0.5f);
        }
        if (f % 240 == 0) mixer->Play("portal", 0.6f);
        if (f % 600 == 10) mixer->Play("wave", 0.8f);
        if (f % 450 == 200) {
            mixer->Play("barrel", 1.0f);
            mixer->Play("explosion", 0.9f);
        }
        if (f % 300 == 100) mixer->Play("build", 0.8f);
        if (f % 300 == 160) mixer->Play("upgrade", 0.8f);
        if (f % 200 == 70) mixer->Play("tap", 0.6f);
        Frame(1.0 / FPS);
    }
}

std::string SoundRecorder::Finish() {
    if (!mixer) return "autoplay: no sound was recorded";
    const bool ok = file.Close();
    const double seconds = static_cast<double>(file.SampleCount()) / mixer->SampleRate();
    // A silent file skips log10 of zero; a peak of 0.5 gives -6.02 dBFS.
    const double peakDb = file.Peak() > 0.0f ? 20.0 * std::log10(file.Peak()) : -INFINITY;
    char line[256];
    std::snprintf(line, sizeof line,
                  "autoplay: sound %s: %.1f s, peak %.3f (%.2f dBFS), %lld clipped samples, %lld voices cut short%s",
                  path.c_str(), seconds, file.Peak(), peakDb, static_cast<long long>(file.ClippedCount()),
                  static_cast<long long>(mixer->DroppedVoices()), ok ? "" : " (the file could not be written)");
    return line;
}

}  // namespace App
