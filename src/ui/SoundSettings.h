#pragma once
// The player's sound settings, kept in the preference store under keys of their own: whether
// sound plays at all, how loud (percent), and how loud the music (percent). Apply hands them to
// the audio output.
#include <string_view>

namespace Gameplay {

class SoundSettings {
public:
    /// Loudness in percent a new player starts with.
    static constexpr int DEFAULT_VOLUME = 80;

    /// True unless the player switched sound off.
    static bool SoundOn();
    /// Stores the switch (1 on, 0 off) and applies it.
    static void SetSoundOn(bool value);
    /// Loudness, percent 0..100; a damaged stored value reads clamped.
    static int Volume();
    /// Stores the loudness (clamped to 0..100 percent) and applies it.
    static void SetVolume(int percent);
    /// The music's own loudness under the master volume, percent 0..100, stored and applied the same way.
    static int MusicVolume();
    static void SetMusicVolume(int percent);
    /// Sets the audio output's mute and master volume from the stored values.
    static void Apply();
    /// Makes the settings last across runs (saves the preference store).
    static void Save();

    static constexpr std::string_view SOUND_ON = "SoundOn";
    static constexpr std::string_view SOUND_VOLUME = "SoundVolume";
    static constexpr std::string_view MUSIC_VOLUME = "MusicVolume";
    /// Music loudness a new player starts with, percent.
    static constexpr int DEFAULT_MUSIC_VOLUME = 70;
};

}  // namespace Gameplay
