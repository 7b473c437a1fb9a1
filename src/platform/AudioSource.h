#pragma once
// A sound that belongs to an object of a template: a shot's report when it is fired, an
// explosion's boom, a bullet's hit. It plays its clip whenever its object becomes active (when
// `playOnAwake` is set), and once when its object's trigger first touches an object with one of
// `touchTags`. It only asks the audio output; it never changes what the object does.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

class AudioSource : public Component {
public:
    /// Plays the clip once, now, at the source's volume.
    void Play() const;

    /// Name of the clip (one of Audio::ClipNames()).
    const std::string& Clip() const { return clip; }
    void SetClip(std::string value) { clip = std::move(value); }
    /// Loudness of this source, 0..1 (clamped).
    float Volume() const { return volume; }
    void SetVolume(float value);
    /// Plays by itself whenever its object becomes active.
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    /// Tags whose objects make it play at the first touch of its object's trigger; empty for none.
    const std::vector<std::string>& TouchTags() const { return touchTags; }
    void SetTouchTags(std::vector<std::string> value) { touchTags = std::move(value); }

    /// Authored fields: clip, volume, playOnAwake, touchTags.
    static void Describe(TypeBuilder<AudioSource>& t);

protected:
    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;

private:
    std::string clip;
    float volume = 1.0f;
    bool playOnAwake = true;
    std::vector<std::string> touchTags;
    bool touched = false;
};

}  // namespace Platform
