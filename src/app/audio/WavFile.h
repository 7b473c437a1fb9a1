#pragma once
// A mono 16-bit PCM WAV file written as the samples come, for the headless run's recording.
// The header's sizes are filled in when the file is closed.
#include <cstdint>
#include <fstream>
#include <string>

namespace App {

class WavFile {
public:
    WavFile() = default;
    ~WavFile() { Close(); }
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    /// Creates `path` for mono samples at `sampleRate` per second; false with `error` set when it cannot.
    bool Open(const std::string& path, int sampleRate, std::string& error);
    /// Appends `count` samples (-1..1; beyond is clamped, which counts as clipped).
    void Write(const float* samples, int count);
    /// Fills in the header and closes; true when everything reached the disk.
    bool Close();

    /// Samples written so far.
    std::int64_t SampleCount() const { return written; }
    /// Largest magnitude written, fraction of full scale.
    float Peak() const { return peak; }
    /// Samples that had to be clamped to full scale.
    std::int64_t ClippedCount() const { return clipped; }

private:
    std::ofstream file;
    int rate = 0;
    std::int64_t written = 0;
    std::int64_t clipped = 0;
    float peak = 0.0f;
    bool open = false;
};

}  // namespace App
