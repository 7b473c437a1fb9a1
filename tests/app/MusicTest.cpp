// The music: a loop per level theme, at 100 beats a minute or more, that joins end to start
// without a jump, plays under the effects, softly while ducked and not at all at music volume 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/audio/Mixer.h"
#include "app/audio/MusicLoops.h"

namespace {

constexpr int RATE = 16000;

float Rms(const std::vector<float>& s) {
    double sum = 0.0;
    for (const float x : s) sum += static_cast<double>(x) * x;
    return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
}

std::vector<float> Render(App::Mixer& mixer, int frames) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    mixer.Render(out.data(), frames);
    return out;
}

}  // namespace

TEST(MusicLoops, EveryThemeIsAnAudibleSeamlessLoopOfFourBarsAtAPace) {
    std::set<std::string> names;
    for (const App::MusicTheme& theme : App::MusicLoops::Themes()) {
        EXPECT_TRUE(names.insert(std::string(theme.name)).second) << theme.name;
        EXPECT_GE(theme.tempo, 100.0f) << theme.name;
        const std::vector<float> loop = App::MusicLoops::MakeLoop(theme, RATE);
        const float seconds = static_cast<float>(loop.size()) / RATE;
        EXPECT_NEAR(seconds, 4 * 4 * 60.0f / theme.tempo, 0.01f) << theme.name;
        EXPECT_GT(Rms(loop), 0.05f) << theme.name;
        EXPECT_LT(*std::max_element(loop.begin(), loop.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }),
                  0.95f)
            << theme.name;
        // The join: the step from the last sample to the first is no bigger than the loop's own.
        float biggest = 0.0f;
        for (std::size_t i = 1; i < loop.size(); ++i) biggest = std::max(biggest, std::abs(loop[i] - loop[i - 1]));
        EXPECT_LE(std::abs(loop.front() - loop.back()), biggest) << theme.name;
    }
}

TEST(MixerMusic, PlaysItsThemeSofterWhenDuckedSilentAtZeroAndStopsOnAnUnknownTheme) {
    App::Mixer mixer({}, RATE);
    mixer.SetMusic("outpost");
    EXPECT_EQ(mixer.MusicTheme(), "outpost");
    Render(mixer, RATE / 10);  // the gain glides in
    const float full = Rms(Render(mixer, RATE));
    EXPECT_GT(full, 0.01f);
    EXPECT_LT(full, App::Mixer::MUSIC_GAIN);  // under the effects' own level
    mixer.SetMusicDucked(true);
    Render(mixer, RATE / 10);
    const float ducked = Rms(Render(mixer, RATE));
    EXPECT_LT(ducked, full * 0.5f);
    EXPECT_GT(ducked, 0.0f);
    mixer.SetMusicDucked(false);
    mixer.SetMusicVolume(0.0f);
    Render(mixer, RATE / 10);
    EXPECT_LT(Rms(Render(mixer, RATE)), 1e-4f);
    mixer.SetMusicVolume(1.0f);
    mixer.SetMusic("no such theme");
    EXPECT_EQ(mixer.MusicTheme(), "");
    Render(mixer, RATE / 10);
    EXPECT_LT(Rms(Render(mixer, RATE)), 1e-4f);
}
