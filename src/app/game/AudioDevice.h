#pragma once
// The windowed game's speaker: opens SDL's default audio device and lets it pull the mixer's
// output from its own thread. Without a device (a server, a muted container) the game plays
// silent and says so once in the log; that is no error.
#include <SDL.h>

#include <memory>

#include "app/audio/Mixer.h"

namespace App {

class AudioDevice {
public:
    AudioDevice() = default;
    ~AudioDevice() { Close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Starts SDL's audio and plays `mixer` on the default device; false (logged) when there is none.
    bool Open(std::shared_ptr<Mixer> mixer);
    /// Stops the device before the mixer may go.
    void Close();
    bool IsOpen() const { return device != 0; }

private:
    static void Pull(void* user, Uint8* stream, int bytes);

    std::shared_ptr<Mixer> mixer;
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;
};

}  // namespace App
