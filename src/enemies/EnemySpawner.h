#pragma once
// A spawn point of a zone. On an order it opens its portal, waits a moment and releases the
// enemies one after another at random points of a square around itself, each aimed at the
// soldier. It reports itself busy through Spawning while an order runs.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class ParticleEffect;
}

namespace Gameplay {

class Enemy;

class EnemySpawner : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<EnemySpawner>& t);

    /// Seconds added to an order's release time for the portal's lifetime and its closing delay.
    static constexpr float PORTAL_EXTRA_SECONDS = 3.0f;

    /// Raised with each new enemy right after it is placed and aimed.
    Platform::Event<EnemySpawner, Enemy*> OnEnemySpawned;

    /// Stores what new enemies will chase (null: nothing).
    void Setup(Platform::SceneObject* target);
    /// Marks the spawner busy and starts an order of `count` enemies.
    void Spawn(int count);
    /// Starts the routine of an order of `count` enemies; 0 or less opens the portal and releases none.
    void StartSpawn(int count);
    /// Sets the portal's lifetimes and closing delays for an order of `count` enemies (seconds).
    void SetupParticleSystems(int count);
    /// A random point of the spawn square around the spawner, at the spawner's height (world, metres).
    Platform::Vec3 GetRandomPosition() const;

    /// True while an order runs (set by whoever gives it, cleared when a routine of an order ends).
    bool Spawning() const { return spawning; }
    void SetSpawning(bool value) { spawning = value; }
    /// True while a routine of an order has not ended, whatever Spawning says (two orders side by
    /// side clear Spawning at the end of the first).
    bool Releasing() const { return runningOrders > 0; }

    /// The enemy to create, authored.
    const Platform::TemplateRef& EnemyTemplate() const { return enemyTemplate; }
    void SetEnemyTemplate(Platform::TemplateRef value) { enemyTemplate = std::move(value); }
    /// What new enemies chase, or null.
    Platform::SceneObject* Target() const { return target.Get(); }
    /// Half the side of the square spawn area, metres.
    float SpawnRange() const { return spawnRange; }
    void SetSpawnRange(float metres) { spawnRange = metres; }
    /// Seconds from the portal's start to the first enemy; fixed on the first frame.
    float SpawnDuration() const { return spawnDuration; }
    void SetSpawnDuration(float seconds) { spawnDuration = seconds; }
    /// Seconds after each enemy; fixed on the first frame.
    float DurationBetweenSpawn() const { return durationBetweenSpawn; }
    void SetDurationBetweenSpawn(float seconds) { durationBetweenSpawn = seconds; }

    /// The portal's effects, for spawners built in code: the main one that is started, the three
    /// charge-up parts (their lifetime follows an order) and the four closing parts (their delay
    /// follows an order).
    struct Portal {
        Platform::ParticleEffect* megaExplosionRed = nullptr;
        Platform::ParticleEffect* chargeupDust = nullptr;
        Platform::ParticleEffect* chargeupGlow = nullptr;
        Platform::ParticleEffect* chargeupShell = nullptr;
        Platform::ParticleEffect* endSpikes = nullptr;
        Platform::ParticleEffect* endSparks = nullptr;
        Platform::ParticleEffect* endGlow = nullptr;
        Platform::ParticleEffect* endShell = nullptr;
    };
    void SetPortal(const Portal& portal);

protected:
    void Start() override;

private:
    void FixPauses();
    void StartPortal();
    void Release();
    Platform::Routine Order(int count);

    Platform::TemplateRef enemyTemplate;
    float spawnRange = 1.0f;
    float spawnDuration = 1.0f;
    float durationBetweenSpawn = 0.5f;
    Platform::Ref<Platform::ParticleEffect> megaExplosionRedPS;
    Platform::Ref<Platform::ParticleEffect> chargeupDustPS;
    Platform::Ref<Platform::ParticleEffect> chargeupGlowPS;
    Platform::Ref<Platform::ParticleEffect> chargeupShellPS;
    Platform::Ref<Platform::ParticleEffect> endSpikesPS;
    Platform::Ref<Platform::ParticleEffect> endSparksPS;
    Platform::Ref<Platform::ParticleEffect> endGlowPS;
    Platform::Ref<Platform::ParticleEffect> endShellPS;
    Platform::Ref<Platform::SceneObject> target;
    bool spawning = false;

    // The two pauses, fixed on the first frame (or by an order given before it).
    bool pausesFixed = false;
    float spawnPause = 0.0f;
    float betweenPause = 0.0f;
    int runningOrders = 0;
};

}  // namespace Gameplay
