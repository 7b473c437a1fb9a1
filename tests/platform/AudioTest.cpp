/*
 * Checks which plays reach the audio output, and at what volume, by reading the list a
 * RecordingAudio keeps. The first tests drive an output directly; the later ones go through an
 * AudioSource on a scene object and count what arrives at the recorder that
 * Services::InstallForTests() put in place. Installing changes what CurrentAudio() reaches, so it
 * must come before the plays to be counted.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <limits>

#include "platform/Audio.h"
#include "platform/AudioSource.h"
#include "platform/Collider.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using Platform::RecordingAudio;

// heardVolume is compared only when heard is true, so the 0.0f in the silent rows is never read.
struct PlayCase {
    const char* name;
    bool muted;
    float master;
    const char* clip;
    float volume;
    bool heard;
    float heardVolume;
};
// Test lists and failures name a case rather than dump its bytes.
void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class AudioPlayTest : public ::testing::TestWithParam<PlayCase> {};

TEST_P(AudioPlayTest, PlaysOnlyWhatWouldBeHeard) {
    const PlayCase& c = GetParam();
    RecordingAudio audio;
    audio.SetMuted(c.muted);
    audio.SetMasterVolume(c.master);
    audio.Play(c.clip, c.volume);
    // An ASSERT, because the [0] below would index an empty list if the play had gone unheard.
    ASSERT_EQ(audio.PlayedClips().size(), c.heard ? 1u : 0u);
    if (c.heard) {
        EXPECT_FLOAT_EQ(audio.PlayedClips()[0].volume, c.heardVolume);
    }
}

// A volume of 3 is recorded as 1, while -1 and NaN leave no record at all. The row names become
// test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, AudioPlayTest,
                         ::testing::Values(PlayCase{"Plain", false, 1.0f, "coin", 0.5f, true, 0.5f},
                                           PlayCase{"Muted", true, 1.0f, "coin", 0.5f, false, 0.0f},
                                           PlayCase{"MasterAtZero", false, 0.0f, "coin", 0.5f, false, 0.0f},
                                           PlayCase{"VolumeZero", false, 1.0f, "coin", 0.0f, false, 0.0f},
                                           PlayCase{"LoudClamped", false, 1.0f, "coin", 3.0f, true, 1.0f},
                                           PlayCase{"NegativeVolume", false, 1.0f, "coin", -1.0f, false, 0.0f},
                                           PlayCase{"NaNVolume", false, 1.0f, "coin", std::nanf(""), false, 0.0f},
                                           PlayCase{"UnknownClip", false, 1.0f, "kazoo", 1.0f, false, 0.0f},
                                           PlayCase{"EmptyClip", false, 1.0f, "", 1.0f, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioTest, MasterVolumeIsClampedAndNaNKeepsTheLastValue) {
    RecordingAudio audio;
    audio.SetMasterVolume(2.0f);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    audio.SetMasterVolume(0.25f);
    // NaN compares false with both limits, so an ordinary clamp could let it through. The 0.25 set
    // first differs from the 1 left by the earlier clamp, which shows that the last value is kept.
    audio.SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 0.25f);
    audio.SetMuted(true);
    EXPECT_FLOAT_EQ(audio.OutputGain(), 0.0f);
}

// The final count of 1 shows that the first Play was not held back for a later output, which would
// give 2, and that muting without an output did not carry over to the recorder, which would give
// 0.
TEST(AudioTest, WithoutAnInstalledOutputNothingPlaysAndNothingBreaks) {
    Platform::Services services = Platform::Services::Get();
    services.audio.reset();
    Platform::Services::Install(services);
    Platform::CurrentAudio().Play("coin");
    Platform::CurrentAudio().SetMuted(true);
    const auto test = Platform::Services::InstallForTests();
    Platform::CurrentAudio().Play("coin");
    EXPECT_EQ(test.audio->Count("coin"), 1);
}

// The trigger hook is the scene's to call; the tests call it directly.
class TouchedSource : public Platform::AudioSource {
public:
    using Platform::AudioSource::OnTriggerEnter;
};

class AudioSourceTest : public ::testing::Test {
protected:
    // Declared before the scene, so the recorder is in place before any object can wake and play.
    Platform::Services::TestSet services = Platform::Services::InstallForTests();
    Platform::Scene scene;
};

TEST_F(AudioSourceTest, PlaysWhenItsObjectComesAliveAndEachTimeItIsActivatedAgain) {
    Platform::SceneObject* shot = nullptr;
    {
        // The source wakes when this goes out of scope, so clip and volume are set inside the
        // braces and the play is counted after them.
        Platform::Scene::Construction building(scene);
        shot = scene.CreateObject("Shot");
        auto* source = shot->AddComponent<Platform::AudioSource>();
        source->SetClip("shot_rifle");
        source->SetVolume(0.5f);
    }
    EXPECT_EQ(services.audio->Count("shot_rifle"), 1);
    EXPECT_FLOAT_EQ(services.audio->PlayedClips().back().volume, 0.5f);
    shot->SetActive(false);
    shot->SetActive(true);
    EXPECT_EQ(services.audio->Count("shot_rifle"), 2);
}

TEST_F(AudioSourceTest, WithoutPlayOnAwakeItWaitsToBeAsked) {
    // A source added inside a construction is configured before it wakes, as the loader does.
    Platform::SceneObject* shot = nullptr;
    {
        Platform::Scene::Construction building(scene);
        shot = scene.CreateObject("Shot");
        auto* source = shot->AddComponent<Platform::AudioSource>();
        source->SetClip("hit");
        source->SetPlayOnAwake(false);
    }
    EXPECT_TRUE(services.audio->PlayedClips().empty());
    shot->GetComponent<Platform::AudioSource>()->Play();
    EXPECT_EQ(services.audio->Count("hit"), 1);
}

// The unlisted wall touches first, to show that it does not use up the single play. The second
// enemy has a listed tag too, yet the count stays at 1: the limit is per source, not per object
// touched.
TEST_F(AudioSourceTest, ATouchPlaysOnceAndOnlyForTheListedTags) {
    Platform::SceneObject* bullet = nullptr;
    TouchedSource* source = nullptr;
    {
        Platform::Scene::Construction building(scene);
        bullet = scene.CreateObject("Bullet");
        source = bullet->AddComponent<TouchedSource>();
        source->SetClip("hit");
        source->SetPlayOnAwake(false);
        source->SetTouchTags({"Enemy", "Barrel"});
    }
    Platform::SceneObject* wall = scene.CreateObject("Wall");
    Platform::SceneObject* enemy = scene.CreateObject("Enemy");
    enemy->SetTag("Enemy");
    Platform::SceneObject* other = scene.CreateObject("Second enemy");
    other->SetTag("Enemy");
    auto* wallCollider = wall->AddComponent<Platform::SphereCollider>();
    auto* enemyCollider = enemy->AddComponent<Platform::SphereCollider>();
    auto* otherCollider = other->AddComponent<Platform::SphereCollider>();

    source->OnTriggerEnter(*wallCollider);
    EXPECT_EQ(services.audio->Count("hit"), 0);
    source->OnTriggerEnter(*enemyCollider);
    source->OnTriggerEnter(*otherCollider);
    EXPECT_EQ(services.audio->Count("hit"), 1);
}

}  // namespace
