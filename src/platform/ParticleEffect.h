#pragma once
// A particle effect as the game sees it: played and stopped, looping or one-shot, with a
// start delay, an emission duration and a particle lifetime, plus a colour and a look for the
// renderer. Whether it is playing follows from game time, so it reads right at any moment of
// a frame. Playing or stopping an effect does the same to the effects of its children.
#include "platform/Component.h"
#include "platform/Math.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// How the renderer draws an effect. An Explosion is a burst of sparks with a fireball, smoke,
/// flying debris, a scorch mark and a shake of the camera around it; a Swirl is sparks circling
/// up and inward, a portal's vortex.
enum class ParticleLook { Burst, Ring, Glow, Explosion, Swirl };

class ParticleEffect : public Component {
public:
    /// Starts this effect and every effect below it from their beginnings; ones already playing go on.
    void Play();
    /// Stops this effect and every effect below it at once.
    void Stop();
    /// True from Play until Stop, or, for a one-shot effect, until its last particle has lived out.
    bool IsPlaying() const;

    /// Seconds of game time since the last Play; 0 when not playing.
    float TimeSincePlay() const;
    /// True while playing and still waiting out the start delay.
    bool IsInDelay() const;

    /// A looping effect starts a new cycle every `Duration` seconds until stopped.
    bool Looping() const { return looping; }
    /// Switching looping off while playing lets the running cycle play out; no new cycle starts.
    void SetLooping(bool value);
    /// Seconds one particle lives.
    float StartLifetime() const { return startLifetime; }
    void SetStartLifetime(float seconds) { startLifetime = seconds < 0.0f ? 0.0f : seconds; }
    /// Seconds between Play and the first particle.
    float StartDelay() const { return startDelay; }
    void SetStartDelay(float seconds) { startDelay = seconds < 0.0f ? 0.0f : seconds; }
    /// Seconds one cycle emits.
    float Duration() const { return duration; }
    void SetDuration(float seconds) { duration = seconds < 0.0f ? 0.0f : seconds; }
    /// Plays by itself whenever its object becomes active.
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    /// A one-shot copy (an explosion, a splash) removes its object once its run is over.
    bool DestroyWhenDone() const { return destroyWhenDone; }
    void SetDestroyWhenDone(bool value);
    /// Colour and look the renderer draws the particles with.
    const Color& GetColor() const { return color; }
    void SetColor(const Color& value) { color = value; }
    ParticleLook Look() const { return look; }
    void SetLook(ParticleLook value) { look = value; }

    /// Authored fields: looping, startLifetime, startDelay, duration, playOnAwake, destroyWhenDone,
    /// color, look.
    static void Describe(TypeBuilder<ParticleEffect>& t);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlaySelf();
    void StopSelf() { playing = false; }
    /// Game time at which a one-shot run ends (its last particle dies).
    double EndTime() const;
    double Now() const { return GameTime(); }

    bool looping = false;
    float startLifetime = 1.0f;
    float startDelay = 0.0f;
    float duration = 1.0f;
    bool playOnAwake = true;
    bool destroyWhenDone = false;
    Color color{1.0f, 0.8f, 0.3f, 1.0f};
    ParticleLook look = ParticleLook::Burst;

    bool playing = false;
    double playTime = 0.0;
    // When looping is switched off mid-run, the cycle running at that moment is the last.
    double lastCycleEnd = -1.0;
};

}  // namespace Platform
