#pragma once
// The headless run's ear: a mixer installed as the game's audio output whose mix is written to a
// WAV file a frame at a time, as a device would have played it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/audio/Mixer.h"
#include "app/audio/WavFile.h"

namespace App {

class SoundRecorder {
public:
    /// Opens `path` for writing, the clips made from `sounds`; false with `error` set when it cannot.
    bool Open(const std::string& path, const SoundSet& sounds, std::string& error);
    /// Puts the mixer in as the installed services' audio output (call after every InstallServices).
    void Install() const;
    /// Mixes and writes `seconds` of sound (one frame's worth); the remainder carries to the next frame.
    void Frame(double seconds);
    /// Closes the file; one line with the length, the peak, the clipped samples and the dropped voices.
    std::string Finish();

    const Mixer* GetMixer() const { return mixer.get(); }

    /// Plays `seconds` of a heavy fight's sounds straight into the mixer at 60 frames a second —
    /// the soldier and two turrets firing, hits, deaths with their coins, shells and barrels
    /// going off, portals, waves, builds, taps — to hear the mix at its busiest. Call after Open.
    void PlayFight(double seconds);

private:
    std::shared_ptr<Mixer> mixer;
    WavFile file;
    std::vector<float> buffer;
    double owed = 0.0;  // samples due but not yet written, fraction of one
    std::string path;
};

}  // namespace App
