#pragma once
// A shot that explodes: on reaching its aim point, or on touching an enemy or a barrel, it hurts
// every enemy and activated barrel within its blast radius and leaves an explosion effect behind.
// It has no time limit.
#include "combat/Bullet.h"
#include "platform/Scene.h"

namespace Gameplay {

class Projectile : public Bullet {
public:
    /// Distance in metres from the aim point at which the projectile counts as arrived.
    static constexpr float ARRIVAL_DISTANCE = 0.2f;
    /// Height in metres above the aim point at which the explosion effect is placed.
    static constexpr float EFFECT_LIFT = 0.1f;

    /// Authored fields: those of a bullet plus explosionParticleSystem, rangeDefeat.
    static void Describe(Platform::TypeBuilder<Projectile>& t);

    /// Blast radius in metres.
    float RangeDefeat() const { return rangeDefeat; }
    void SetRangeDefeat(float value) { rangeDefeat = value; }
    /// The effect copied at each blast.
    void SetExplosionParticleSystem(Platform::TemplateRef value) { explosionParticleSystem = std::move(value); }
    /// True once the projectile has blown up.
    bool Exploded() const { return exploded; }

protected:
    void Start() override {}
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void HitTarget(Platform::Collider& other) override;

    /// The blast at the projectile's position; happens once.
    virtual void HitTarget();

private:
    Platform::TemplateRef explosionParticleSystem;
    float rangeDefeat = 2.0f;
    bool exploded = false;
};

}  // namespace Gameplay
