/*
 * Asks the current audio output for a clip when the object is enabled or when its trigger first
 * meets a tagged object. Both ways go through Play, which looks the output up anew each time. The
 * touched flag is never cleared here, so the touch sound comes once in the component's life, even
 * after it is enabled again.
 */
#include "platform/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Audio.h"
#include "platform/Collider.h"
#include "platform/TypeBuilder.h"

namespace Platform {

void AudioSource::Play() const { CurrentAudio().Play(clip, volume); }

void AudioSource::SetVolume(float value) {
    // NaN would pass through clamp unchanged, so it is dropped and the old volume stays.
    if (!std::isnan(value)) volume = std::clamp(value, 0.0f, 1.0f);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

// A shot that touches two enemies in one physics step is still one hit to the ear.
void AudioSource::OnTriggerEnter(Collider& other) {
    if (touched || touchTags.empty()) return;
    const SceneObject& object = other.Object();
    // One matching tag is enough. A touch without a match leaves the flag unset, so a later match
    // still sounds.
    if (std::none_of(touchTags.begin(), touchTags.end(), [&](const std::string& tag) { return object.CompareTag(tag); }))
        return;
    touched = true;
    Play();
}

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip);
    t.Field("volume", &AudioSource::volume);
    t.Field("playOnAwake", &AudioSource::playOnAwake);
    t.Field("touchTags", &AudioSource::touchTags);
    t.Limit([](const AudioSource& s, DataIssues& issues) {
        if (!Audio::IsKnownClip(s.clip)) {
            std::string known;
            // Lists the valid names in the message, with a comma before each but the first.
            for (const std::string_view name : Audio::ClipNames()) known += (known.empty() ? "" : ", ") + std::string(name);
            issues.Fail("/clip", "one of the game's clips is expected (" + known + ")");
        }
        if (!(s.volume >= 0.0f && s.volume <= 1.0f)) issues.Fail("/volume", "a volume from 0 to 1 is expected");
    });
}

}  // namespace Platform
