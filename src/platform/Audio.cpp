#include "platform/Audio.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Services.h"

namespace Platform {

namespace {
// One entry per sound the game makes: the one list of their names. data/sounds.json describes
// exactly these (check-data says which is missing or unknown) and the synthesizer makes them.
constexpr std::array<std::string_view, 16> CLIP_NAMES = {
    "shot_rifle",  "shot_turret", "shot_cannon", "hit",     "enemy_death", "explosion", "barrel",     "portal",
    "build",       "upgrade",     "coin",        "tap",     "wave",        "helicopter", "win",       "loss",
};
}  // namespace

std::span<const std::string_view> Audio::ClipNames() { return CLIP_NAMES; }

bool Audio::IsKnownClip(std::string_view clip) {
    return std::find(CLIP_NAMES.begin(), CLIP_NAMES.end(), clip) != CLIP_NAMES.end();
}

void Audio::Play(std::string_view clip, float volume) {
    if (std::isnan(volume)) return;
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (volume <= 0.0f || OutputGain() <= 0.0f || !IsKnownClip(clip)) return;
    StartVoice(clip, volume);
}

void Audio::SetMasterVolume(float value) {
    if (std::isnan(value)) return;
    masterVolume.store(std::clamp(value, 0.0f, 1.0f));
}

void Audio::SetMusicVolume(float value) {
    if (std::isnan(value)) return;
    musicVolume.store(std::clamp(value, 0.0f, 1.0f));
}

int RecordingAudio::Count(std::string_view clip) const {
    return static_cast<int>(std::count_if(played.begin(), played.end(), [&](const Played& p) { return p.clip == clip; }));
}

Audio& CurrentAudio() {
    static SilentAudio silent;
    Audio* installed = Services::Get().audio.get();
    return installed ? *installed : silent;
}

}  // namespace Platform
