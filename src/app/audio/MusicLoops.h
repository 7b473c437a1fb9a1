#pragma once
// The game's music: one loop per level theme, synthesized at start-up like the sound clips, four
// bars of drums, bass, chords and a lead that join end to start without a click.
#include <span>
#include <string_view>
#include <vector>

namespace App {

/// What one theme plays: its tempo, key, scale and a four-chord progression.
struct MusicTheme {
    std::string_view name;
    /// Beats per minute.
    float tempo;
    /// MIDI note of the key's root.
    int root;
    /// Scale steps above the root (semitones), seven of them.
    int scale[7];
    /// The degree of the scale each bar's chord is built on.
    int chords[4];
    /// Which eighth notes of a bar the lead plays (bit 0 the first), and how bright it is.
    unsigned leadPattern;
    float leadBrightness;
};

class MusicLoops {
public:
    static constexpr int BARS = 4;
    static constexpr int BEATS_PER_BAR = 4;

    /// The themes the game knows, in a fixed order.
    static std::span<const MusicTheme> Themes();
    /// The samples (-1..1) of one loop of `theme` at `sampleRate` samples per second.
    static std::vector<float> MakeLoop(const MusicTheme& theme, int sampleRate);
};

}  // namespace App
