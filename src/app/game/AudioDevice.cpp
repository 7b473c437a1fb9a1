#include "app/game/AudioDevice.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/Services.h"

namespace App {

namespace {
// About 10 ms at 48 kHz: short enough that a shot is heard with its flash.
constexpr int DEVICE_BUFFER_SAMPLES = 512;

// While it lives, the process's standard error goes nowhere: the sound libraries SDL tries in
// turn print their own lines there when no device answers (ALSA alone prints nine), where one
// line of ours says it all.
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved = dup(STDERR_FILENO);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        if (sink >= 0) close(sink);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved < 0) return;
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved = -1;
};
}  // namespace

bool AudioDevice::Open(std::shared_ptr<Mixer> output) {
    Close();
    if (!output) return false;
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Platform::Log(Platform::LogLevel::Warning, std::string("game: no sound (") + SDL_GetError() + "); playing silent");
        return false;
    }
    subsystem = true;
    mixer = std::move(output);
    SDL_AudioSpec want{};
    want.freq = mixer->SampleRate();
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = DEVICE_BUFFER_SAMPLES;
    want.callback = &AudioDevice::Pull;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the device wants.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        Platform::Log(Platform::LogLevel::Warning, std::string("game: no sound device (") + SDL_GetError() + "); playing silent");
        Close();
        return false;
    }
    SDL_PauseAudioDevice(device, 0);
    Platform::Log(std::string("game: sound on ") + SDL_GetCurrentAudioDriver());
    return true;
}

void AudioDevice::Close() {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    if (subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
    mixer.reset();
}

void AudioDevice::Pull(void* user, Uint8* stream, int bytes) {
    static_cast<Mixer*>(user)->Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

}  // namespace App
