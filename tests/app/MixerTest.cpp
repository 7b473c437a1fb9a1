/*
 * Plays the game's shipped sounds through the mixer with no audio device and judges the samples
 * that come out. One sound set, read once, feeds the shared bank, the mixers and the recorder.
 * Mixer tests start clips by name, then pull frames through Render, which moves the voices and the
 * gliding gain forward, so how much is rendered between two checks matters. The file tests write
 * to the temporary folder and check the header, the size and the clipping count.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "app/audio/Mixer.h"
#include "app/audio/SoundBank.h"
#include "app/audio/SoundRecorder.h"
#include "app/audio/WavFile.h"
#include "platform/Audio.h"

namespace {

// Frame counts below are fractions of a second at this rate: RATE / 10 is 100 ms.
constexpr int RATE = App::SoundBank::DEFAULT_SAMPLE_RATE;

// A NaN sample leaves the peak as it was, since std::max keeps its first argument when the
// comparison is false. A test that must rule out NaN has to look for it separately.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (const float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

// Mono: one float a frame. Successive calls on the same mixer continue where the last one ended,
// so a call whose result is dropped serves to let time pass.
std::vector<float> Render(App::Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    mixer.Render(out.data(), frames);
    return out;
}

// The shipped recipes, read once.
const App::SoundSet& Shipped() {
    static const App::SoundSet sounds = [] {
        App::SoundSet read;
        // The message calls front() on the fault list, which is fine because gtest evaluates the
        // streamed part only when the check fails, and then the list has an entry.
        const auto faults = App::ReadSounds(std::filesystem::path(DATA_DIR) / App::SOUNDS_FILE, read);
        EXPECT_TRUE(faults.empty()) << faults.front().Line();
        return read;
    }();
    return sounds;
}

// One bank serves every test: making the clips is the slow part.
const App::SoundBank& Bank() {
    static const App::SoundBank bank(Shipped());
    return bank;
}

TEST(SoundBankTest, EveryClipOfTheGameIsMadeAudibleAndWithinFullScale) {
    for (const std::string_view name : Platform::Audio::ClipNames()) {
        const int index = Bank().IndexOf(name);
        ASSERT_GE(index, 0) << name;
        const std::vector<float>& samples = Bank().Samples(index);
        // Longer than 10 ms and, below, shorter than 4 s.
        EXPECT_GT(samples.size(), static_cast<std::size_t>(RATE / 100)) << name;
        EXPECT_LT(samples.size(), static_cast<std::size_t>(RATE * 4)) << name;
        EXPECT_GT(Peak(samples), 0.2f) << name;
        EXPECT_LE(Peak(samples), 0.9f) << name;
        EXPECT_TRUE(std::none_of(samples.begin(), samples.end(), [](float s) { return std::isnan(s); })) << name;
        // Each clip fades out, so that a voice ending is no click.
        EXPECT_LT(std::abs(samples.back()), 0.01f) << name;
    }
    // An unknown name gives -1, and Samples answers -1 with an empty clip, so the two calls chain
    // without a check. Count() is the first index past the end.
    EXPECT_EQ(Bank().IndexOf("kazoo"), -1);
    EXPECT_TRUE(Bank().Samples(-1).empty());
    EXPECT_TRUE(Bank().Samples(Bank().Count()).empty());
}

TEST(MixerTest, ManySoundsAtOnceNeverReachFullScale) {
    App::Mixer mixer(Shipped());
    // 120 starts with no frame rendered between them, so the sounds pile up on the same moment and
    // push the sum as high as it gets.
    for (int i = 0; i < 40; ++i) {
        mixer.Play("barrel");
        mixer.Play("explosion");
        mixer.Play("shot_cannon");
    }
    const std::vector<float> out = Render(mixer, 2 * RATE);
    EXPECT_LE(Peak(out), App::Mixer::CEILING);
    EXPECT_GT(Peak(out), 0.5f) << "the limiter keeps the mix loud, not silent";
    // Two seconds outlast these clips, so every voice must have given its slot back.
    EXPECT_EQ(mixer.VoicesPlaying(), 0);
}

TEST(MixerTest, WhenEveryVoiceIsTakenTheOldestGivesWay) {
    App::Mixer mixer(Shipped());
    for (int i = 0; i < App::Mixer::MAX_VOICES; ++i) mixer.Play("helicopter");
    EXPECT_EQ(mixer.VoicesPlaying(), App::Mixer::MAX_VOICES);
    EXPECT_EQ(mixer.DroppedVoices(), 0);
    // All slots hold helicopters, so each tap has to push one out: two dropped, and the number
    // playing stays at MAX_VOICES.
    mixer.Play("tap");
    mixer.Play("tap");
    EXPECT_EQ(mixer.VoicesPlaying(), App::Mixer::MAX_VOICES);
    EXPECT_EQ(mixer.DroppedVoices(), 2);
    // The taps end within a tenth of a second; the helicopters go on: the newest sounds were kept.
    Render(mixer, RATE / 10);
    // Had the mixer refused the taps instead, all MAX_VOICES helicopters would still be sounding
    // here.
    EXPECT_EQ(mixer.VoicesPlaying(), App::Mixer::MAX_VOICES - 2);
}

TEST(MixerTest, MutedOrSilentItRendersSilenceAndResumesWithoutAJump) {
    App::Mixer mixer(Shipped());
    mixer.Play("helicopter");
    Render(mixer, RATE / 10);
    mixer.SetMuted(true);
    mixer.Play("explosion");
    Render(mixer, RATE / 10);  // the gain glides down
    EXPECT_LT(Peak(Render(mixer, RATE / 10)), 1e-4f);
    // The one voice is the helicopter: muting silences it but keeps it running, while the
    // explosion asked for during the mute is not queued for later.
    EXPECT_EQ(mixer.VoicesPlaying(), 1) << "nothing new starts while muted";
    mixer.SetMuted(false);
    const std::vector<float> back = Render(mixer, RATE / 100);
    EXPECT_LT(std::abs(back.front()), 0.05f) << "unmuting glides in";
    float one = 0.0f;
    // A null buffer and a negative frame count must both return without writing, so the float
    // keeps its 0.
    mixer.Render(nullptr, 100);
    mixer.Render(&one, -5);
    EXPECT_FLOAT_EQ(one, 0.0f);
}

TEST(MixerTest, TheMasterVolumeScalesTheMix) {
    App::Mixer loud(Shipped()), quiet(Shipped());
    quiet.SetMasterVolume(0.25f);
    for (App::Mixer* m : {&loud, &quiet}) {
        Render(*m, RATE / 10);  // let the output gain settle
        m->Play("coin");
    }
    EXPECT_NEAR(Peak(Render(quiet, RATE / 5)), Peak(Render(loud, RATE / 5)) * 0.25f, 0.01f);
}

TEST(WavFileTest, WritesAMonoPcmFileWhoseHeaderCountsItsSamples) {
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("soldier-zones-mix-test-" + std::to_string(::getpid()) + ".wav");
    std::string error;
    {
        App::WavFile wav;
        ASSERT_TRUE(wav.Open(path.string(), RATE, error)) << error;
        // Two values lie beyond full scale, 1.5 and -2.0, so two count as clipped. The NaN counts
        // as neither clipped nor peak, and the peak of 2.0 is taken before clipping.
        const std::vector<float> samples = {0.0f, 0.5f, -0.5f, 1.5f, -2.0f, std::nanf("")};
        wav.Write(samples.data(), static_cast<int>(samples.size()));
        EXPECT_EQ(wav.ClippedCount(), 2);
        EXPECT_FLOAT_EQ(wav.Peak(), 2.0f);
        EXPECT_TRUE(wav.Close());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header, then six samples of two bytes: 56 bytes.
    ASSERT_EQ(bytes.size(), 44u + 6u * 2u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    // WAV numbers are little-endian. The top byte is made unsigned before the shift, so that a
    // high bit does not land in the sign of an int.
    const auto u32 = [&](std::size_t at) {
        return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (static_cast<unsigned>(bytes[at + 3]) << 24);
    };
    EXPECT_EQ(u32(24), static_cast<unsigned>(RATE));
    // The data chunk's size in bytes: 6 samples x 2.
    EXPECT_EQ(u32(40), 12u);
    const auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8)); };
    // Sample i sits at 44 + 2i, so 46 is the 0.5, 50 the 1.5, 52 the -2.0 and 54 the NaN. Clipping
    // is symmetric, at -32767 rather than -32768, and NaN is written as silence.
    EXPECT_EQ(s16(46), 16384);
    EXPECT_EQ(s16(50), 32767);
    EXPECT_EQ(s16(52), -32767);
    EXPECT_EQ(s16(54), 0);
    std::filesystem::remove(path);
    App::WavFile none;
    EXPECT_FALSE(none.Open("/no/such/folder/x.wav", RATE, error));
    // After a failed Open, Write must do nothing: the pointer is null although the count says 3.
    none.Write(nullptr, 3);
}

// F5 reads the sounds again: the new clips play from then on and the old voices stop.
TEST(MixerTest, NewSoundsReplaceTheClipsAndStopTheVoices) {
    App::Mixer mixer(Shipped());
    mixer.Play("helicopter");
    EXPECT_EQ(mixer.VoicesPlaying(), 1);
    App::SoundSet withoutCoin = Shipped();
    std::erase_if(withoutCoin, [](const App::ClipRecipe& r) { return r.name == "coin"; });
    mixer.SetSounds(withoutCoin);
    EXPECT_EQ(mixer.VoicesPlaying(), 0);
    mixer.Play("coin");
    EXPECT_EQ(mixer.VoicesPlaying(), 0) << "a clip without a recipe is silent";
    // The rest of the new set still plays, so the silence above comes from the missing recipe
    // alone.
    mixer.Play("tap");
    EXPECT_EQ(mixer.VoicesPlaying(), 1);
}

TEST(SoundRecorderTest, AHeavyFightIsWrittenWithoutAClippedSample) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("soldier-zones-fight-test-" + std::to_string(::getpid()) + ".wav");
    App::SoundRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Open(path.string(), Shipped(), error)) << error;
    recorder.PlayFight(3.0);
    const std::string line = recorder.Finish();
    EXPECT_NE(line.find("3.0 s"), std::string::npos) << line;
    // The leading space matters: without it "10 clipped samples" would match too.
    EXPECT_NE(line.find(" 0 clipped samples"), std::string::npos) << line;
    // Exactly three seconds of 16-bit mono after the header, so Finish adds no tail.
    EXPECT_EQ(std::filesystem::file_size(path), 44u + static_cast<std::uintmax_t>(3 * RATE) * 2u);
    std::filesystem::remove(path);
}

}  // namespace
