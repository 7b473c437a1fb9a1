#include "platform/ParticleEffect.h"

#include "platform/DataLimits.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {
constexpr double TIME_EPSILON = 1e-5;
}  // namespace

void ParticleEffect::Play() {
    for (ParticleEffect* effect : Object().GetComponentsInChildren<ParticleEffect>()) effect->PlaySelf();
}

void ParticleEffect::Stop() {
    for (ParticleEffect* effect : Object().GetComponentsInChildren<ParticleEffect>()) effect->StopSelf();
}

void ParticleEffect::PlaySelf() {
    // An effect on an inactive or dying object shows nothing, like any part of it.
    if (!IsActiveAndEnabled() || Object().IsDestroying()) return;
    if (IsPlaying()) return;
    playing = true;
    playTime = Now();
    lastCycleEnd = -1.0;
}

bool ParticleEffect::IsPlaying() const {
    if (!playing) return false;
    if (looping && lastCycleEnd < 0.0) return true;
    return Now() + TIME_EPSILON < EndTime();
}

double ParticleEffect::EndTime() const {
    if (lastCycleEnd >= 0.0) return lastCycleEnd + startLifetime;
    return playTime + startDelay + duration + startLifetime;
}

void ParticleEffect::SetLooping(bool value) {
    if (value == looping) return;
    if (playing && !IsPlaying()) playing = false;  // a run that is over stays over
    if (playing && !value) {
        // The cycle running now is the last one; a run still in its delay gets one cycle.
        const double emitStart = playTime + startDelay;
        const double now = Now();
        double cycles = 1.0;
        if (duration > 0.0f && now > emitStart)
            cycles = std::max(1.0, std::ceil((now - emitStart) / duration - TIME_EPSILON));
        lastCycleEnd = emitStart + cycles * duration;
    } else if (value) {
        lastCycleEnd = -1.0;  // looping again: the run goes on
    }
    looping = value;
}

float ParticleEffect::TimeSincePlay() const {
    return IsPlaying() ? static_cast<float>(Now() - playTime) : 0.0f;
}

bool ParticleEffect::IsInDelay() const { return IsPlaying() && Now() - playTime + TIME_EPSILON < startDelay; }

void ParticleEffect::Awake() {
    // Only a one-shot copy has work after the frame: a level's thousand blood splashes are not called.
    SetLateUpdateIdle(!destroyWhenDone);
}

void ParticleEffect::SetDestroyWhenDone(bool value) {
    destroyWhenDone = value;
    SetLateUpdateIdle(!value);
}

void ParticleEffect::OnEnable() {
    if (playOnAwake) PlaySelf();
}

void ParticleEffect::OnDisable() { StopSelf(); }

void ParticleEffect::LateUpdate() {
    // Only a run that was started and has played out: an effect never played stays put.
    if (destroyWhenDone && playing && !IsPlaying()) GetScene().Destroy(&Object());
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
    t.Field("looping", &ParticleEffect::looping);
    t.Field("startLifetime", &ParticleEffect::startLifetime);
    t.Field("startDelay", &ParticleEffect::startDelay);
    t.Field("duration", &ParticleEffect::duration);
    t.Field("playOnAwake", &ParticleEffect::playOnAwake);
    t.Field("destroyWhenDone", &ParticleEffect::destroyWhenDone);
    t.Field("color", &ParticleEffect::color);
    t.Field("look", &ParticleEffect::look);
    t.Limit([](const ParticleEffect& e, DataIssues& issues) {
        // The setters would clamp these; in a file they are a mistake worth hearing about.
        using DataLimits::MAX_DURATION;
        if (!DataLimits::Within(e.startLifetime, 0.0f, MAX_DURATION))
            issues.Fail("/startLifetime", "zero or more seconds, up to 3600, are expected");
        if (!DataLimits::Within(e.startDelay, 0.0f, MAX_DURATION))
            issues.Fail("/startDelay", "zero or more seconds, up to 3600, are expected");
        if (!DataLimits::Within(e.duration, 0.0f, MAX_DURATION))
            issues.Fail("/duration", "zero or more seconds, up to 3600, are expected");
    });
}

}  // namespace Platform
