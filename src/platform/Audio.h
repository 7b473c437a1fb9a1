#pragma once
// The sound output, as the game sees it: play a named clip once at a volume. The clips are made
// by the front end at start-up (no sound files ship with the game); their names are fixed here so
// that authored data naming an unknown clip is refused at load. Mute and master volume are held
// here, so that every output (the device mixer, the recording one of the tests) honours them alike.
#include <atomic>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Audio {
public:
    virtual ~Audio() = default;

    /// Every clip name the front ends make, in a fixed order.
    static std::span<const std::string_view> ClipNames();
    /// True when `clip` is one of ClipNames().
    static bool IsKnownClip(std::string_view clip);

    /// Starts `clip` once at `volume` (0..1, clamped); ignored while muted, at master volume 0,
    /// for volume 0 or for an unknown clip.
    void Play(std::string_view clip, float volume = 1.0f);
    /// While muted nothing new starts and whatever plays is not heard.
    void SetMuted(bool value) { muted.store(value); }
    bool Muted() const { return muted.load(); }
    /// Gain of the whole output, 0..1 (clamped; NaN ignored).
    void SetMasterVolume(float value);
    float MasterVolume() const { return masterVolume.load(); }
    /// The gain the output applies now: 0 while muted, else the master volume.
    float OutputGain() const { return Muted() ? 0.0f : MasterVolume(); }

    /// The music: `theme`'s loop plays on repeat under the effects ("" or a theme without a loop
    /// stops it; the same theme again goes on where it is). Outputs without music ignore it.
    virtual void SetMusic(std::string_view theme) { (void)theme; }
    /// Gain of the music alone, 0..1 (clamped; NaN ignored), under the master volume.
    void SetMusicVolume(float value);
    float MusicVolume() const { return musicVolume.load(); }
    /// While ducked (the game paused) the music plays softly.
    void SetMusicDucked(bool value) { musicDucked.store(value); }
    bool MusicDucked() const { return musicDucked.load(); }

protected:
    /// Starts one voice of a known clip at `volume` (0..1, before the master volume).
    virtual void StartVoice(std::string_view clip, float volume) = 0;

private:
    std::atomic<bool> muted{false};
    std::atomic<float> masterVolume{1.0f};
    std::atomic<float> musicVolume{1.0f};
    std::atomic<bool> musicDucked{false};
};

/// Plays nothing: machines without an audio device, and runs that do not listen.
class SilentAudio : public Audio {
protected:
    void StartVoice(std::string_view, float) override {}
};

/// Keeps every clip that would have been heard; the tests read it.
class RecordingAudio : public Audio {
public:
    struct Played {
        std::string clip;
        float volume = 0.0f;
    };
    const std::vector<Played>& PlayedClips() const { return played; }
    /// How often `clip` was heard.
    int Count(std::string_view clip) const;
    void Clear() { played.clear(); }

protected:
    void StartVoice(std::string_view clip, float volume) override { played.push_back({std::string(clip), volume}); }

private:
    std::vector<Played> played;
};

/// The installed audio output, or a silent one when none is installed.
Audio& CurrentAudio();

}  // namespace Platform
