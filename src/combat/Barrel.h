#pragma once
// An explosive barrel of a zone. It keeps the live enemies inside its trigger volume, so the
// soldier knows which barrels are worth a shot. Once activated it takes damage; when its health
// runs out it reports the explosion, hurts every enemy in its blast radius, leaves its explosion
// effect behind and disappears. The level also uses barrels as the key to the next zone.
#include <string>
#include <vector>

#include "combat/Hittable.h"
#include "platform/Event.h"
#include "platform/MeshRenderer.h"
#include "platform/ParticleEffect.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Barrel : public Hittable {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Barrel>& t);

    /// The layer enemies lie on; only they are tracked in the volume.
    static constexpr int ENEMY_LAYER = 11;
    /// Material colour of the outline, set when highlighting starts.
    static constexpr std::string_view OUTLINE_COLOR = "_OutlineColor";
    /// Material float of the outline's width, written every frame while highlighted.
    static constexpr std::string_view OUTLINE = "_Outline";

    /// Raised once when the barrel blows up, before the blast.
    Platform::Event<Barrel> OnDestroyed;

    /// Makes the barrel damageable and tags its object as a target.
    void Activate();
    /// Turns the outline on, in the authored colour, and plays the marker that tells this barrel
    /// is the one to shoot.
    void Highlighting();
    /// True while a live enemy is in the volume; drops the dead from the list first.
    bool EnemiesInArea();
    /// Takes `damage` hit points; ignored unless activated and not yet blown up.
    void SetDamage(int damage);
    /// A shot's or a blast's hit: SetDamage, whatever the hit's kind.
    void TakeHit(int damage, HitBy) override { SetDamage(damage); }
    /// True once the barrel has blown up.
    bool Down() const override { return destroyed; }
    /// Blows up an activated barrel that has not blown up yet; does nothing otherwise.
    void Destroy();

    /// True once damage is accepted.
    bool Activated() const { return activated; }
    /// True while the outline is on.
    bool IsHighlighting() const { return highlighting; }
    /// True once the barrel has blown up.
    bool Destroyed() const { return destroyed; }
    /// Hit points, authored.
    int Health() const { return health; }
    void SetHealth(int value) { health = value; }
    /// Hit points the blast takes from each enemy collider within reach (the authored `damage`;
    /// named apart from SetDamage, which hurts the barrel itself).
    int BlastDamage() const { return damage; }
    void SetBlastDamage(int value) { damage = value; }
    /// Blast radius in metres.
    float RangeDefeat() const { return rangeDefeat; }
    void SetRangeDefeat(float value) { rangeDefeat = value; }
    /// Activates the barrel on its first frame when set (before it).
    void SetActivateOnStart(bool value) { activateOnStart = value; }
    /// Outline colour and width.
    void SetOutlineColor(const Platform::Color& value) { outlineColor = value; }
    void SetOutlineValue(float value) { outlineValue = value; }
    /// Authored links, for barrels built in code.
    void SetRenderer(Platform::MeshRenderer* value) { renderer = Platform::Ref<Platform::MeshRenderer>(value); }
    void SetDestroyParticleSystem(Platform::ParticleEffect* value) {
        destroyParticleSystem = Platform::Ref<Platform::ParticleEffect>(value);
    }
    /// The effect played from the highlighting on (a pulsing ring round the barrel), or none; it
    /// goes with the barrel.
    void SetMarker(Platform::ParticleEffect* value) { marker = Platform::Ref<Platform::ParticleEffect>(value); }
    /// Enemies listed in the volume, dead ones included until EnemiesInArea next asks.
    std::size_t ListedEnemiesCount() const { return enemiesInArea.size(); }

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    void Blast();
    void LeaveExplosionEffect();
    /// What is hittable on `other`'s object when that object lies on the enemies' layer, or null.
    static Hittable* EnemyOn(const Platform::Collider& other);
    bool IsListed(const Hittable* enemy) const;

    Platform::Ref<Platform::ParticleEffect> destroyParticleSystem;
    Platform::Ref<Platform::ParticleEffect> marker;
    Platform::Ref<Platform::MeshRenderer> renderer;
    bool activateOnStart = false;
    int health = 1;
    int damage = 1;
    float rangeDefeat = 3.0f;
    Platform::Color outlineColor{1.0f, 0.92f, 0.3f, 1.0f};
    float outlineValue = 1.0f;
    std::vector<Platform::Ref<Hittable>> enemiesInArea;
    std::string barrelTag = "Barrel";
    bool activated = false;
    bool destroyed = false;
    bool highlighting = false;
};

}  // namespace Gameplay
