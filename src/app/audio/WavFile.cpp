/*
 * Streams float samples to disk as 16-bit PCM without holding the recording in memory. Open writes
 * a header with a data size of zero, Write converts and tallies, and Close seeks back to overwrite
 * the header with the size then known. Both headers have the same length, so the samples after
 * them stay intact.
 */
#include "app/audio/WavFile.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {
constexpr int HEADER_BYTES = 44;
constexpr int FULL_SCALE = 32767;

// Shifting out the bytes gives WAV's little-endian order on any host: 44100 (0xAC44) goes out as
// 44 AC 00 00.
void Put32(std::ofstream& f, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                       static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    f.write(b, 4);
}

void Put16(std::ofstream& f, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff)};
    f.write(b, 2);
}

void Header(std::ofstream& f, int rate, std::uint32_t dataBytes) {
    f.write("RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36.
    Put32(f, 36 + dataBytes);
    f.write("WAVEfmt ", 8);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<std::uint32_t>(rate));
    Put32(f, static_cast<std::uint32_t>(rate) * 2);
    Put16(f, 2);
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, dataBytes);
}
}  // namespace

bool WavFile::Open(const std::string& path, int sampleRate, std::string& error) {
    // Finishes a recording still in progress, since an ofstream that is already open cannot be
    // opened again.
    Close();
    file.open(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    rate = sampleRate;
    Header(file, rate, 0);
    // Reset here and not in Close, so the tallies can still be read after closing.
    written = clipped = 0;
    peak = 0.0f;
    open = true;
    return true;
}

void WavFile::Write(const float* samples, int count) {
    if (!open || !samples) return;
    for (int i = 0; i < count; ++i) {
        // NaN has no defined rounding, so it is written as silence.
        const float s = std::isnan(samples[i]) ? 0.0f : samples[i];
        peak = std::max(peak, std::abs(s));
        const long v = std::lround(s * FULL_SCALE);
        if (v >= FULL_SCALE || v <= -FULL_SCALE) ++clipped;
        // 0.5 becomes 16384; the range is symmetric, so -32768 is never written.
        Put16(file, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::clamp(v, -long{FULL_SCALE}, long{FULL_SCALE}))));
    }
    written += std::max(count, 0);
}

bool WavFile::Close() {
    if (!open) return false;
    open = false;
    // RIFF sizes are 32-bit; a longer recording keeps its samples but caps the declared size.
    const std::uint64_t bytes = static_cast<std::uint64_t>(written) * 2;
    // Leaving room for the header keeps 36 + dataBytes from wrapping round in 32 bits.
    const auto dataBytes = static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, 0xFFFFFFFFu - HEADER_BYTES));
    file.seekp(0);
    Header(file, rate, dataBytes);
    const bool ok = static_cast<bool>(file);
    file.close();
    return ok;
}

}  // namespace App
