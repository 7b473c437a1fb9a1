/*
 * Keeps the sound switch and two percentages in the preference store and turns them into the audio
 * output's mute flag and volumes. Each setter writes to the store first and then calls Apply,
 * which reads all three settings back, so the output follows what is stored. The setters do not
 * save; Save is a separate call.
 */
#include "ui/SoundSettings.h"

#include <algorithm>

#include "platform/Audio.h"
#include "platform/Services.h"

namespace Gameplay {

namespace {
constexpr int FULL_VOLUME = 100;
}  // namespace

// Anything but 0 means on: a damaged value should not leave a player wondering why it is silent.
bool SoundSettings::SoundOn() { return Platform::Services::Get().preferences->GetInt(SOUND_ON, 1) != 0; }

void SoundSettings::SetSoundOn(bool value) {
    Platform::Services::Get().preferences->SetInt(SOUND_ON, value ? 1 : 0);
    Apply();
}

int SoundSettings::Volume() {
    return std::clamp(Platform::Services::Get().preferences->GetInt(SOUND_VOLUME, DEFAULT_VOLUME), 0, FULL_VOLUME);
}

void SoundSettings::SetVolume(int percent) {
    Platform::Services::Get().preferences->SetInt(SOUND_VOLUME, std::clamp(percent, 0, FULL_VOLUME));
    Apply();
}

int SoundSettings::MusicVolume() {
    return std::clamp(Platform::Services::Get().preferences->GetInt(MUSIC_VOLUME, DEFAULT_MUSIC_VOLUME), 0, FULL_VOLUME);
}

void SoundSettings::SetMusicVolume(int percent) {
    Platform::Services::Get().preferences->SetInt(MUSIC_VOLUME, std::clamp(percent, 0, FULL_VOLUME));
    Apply();
}

void SoundSettings::Apply() {
    Platform::Audio& audio = Platform::CurrentAudio();
    audio.SetMuted(!SoundOn());
    // Percent becomes a fraction, 80 giving 0.8; the casts matter, as integer division would give
    // 0 for everything below 100.
    audio.SetMasterVolume(static_cast<float>(Volume()) / static_cast<float>(FULL_VOLUME));
    audio.SetMusicVolume(static_cast<float>(MusicVolume()) / static_cast<float>(FULL_VOLUME));
}

void SoundSettings::Save() { Platform::Services::Get().preferences->Save(); }

}  // namespace Gameplay
