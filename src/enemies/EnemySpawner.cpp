/*
 * Runs spawn orders as coroutines: each order sizes the portal effects to its length, starts the
 * portal, waits, then creates enemies one by one, placing and aiming each before raising
 * OnEnemySpawned. Pauses are copied once from the authored fields, by the first frame or the first
 * order, and the routines wait on those copies. Orders may overlap; they share one busy flag and
 * one counter of live routines. Setup should come before an order, since each enemy takes the
 * target held at its release.
 */
#include "enemies/EnemySpawner.h"

#include <string>

#include "platform/DataLimits.h"

#include "enemies/Enemy.h"
#include "platform/ParticleEffect.h"
#include "platform/Services.h"

namespace Gameplay {

using Platform::ParticleEffect;
using Platform::Ref;

void EnemySpawner::Start() { FixPauses(); }

// Whichever comes first, Start or an order, takes the copy; later changes to the authored
// durations no longer alter the waits.
void EnemySpawner::FixPauses() {
    if (pausesFixed) return;
    pausesFixed = true;
    spawnPause = spawnDuration;
    betweenPause = durationBetweenSpawn;
}

// Read again at each release, so a change during an order aims only the enemies still to come.
void EnemySpawner::Setup(Platform::SceneObject* value) { target = Ref<Platform::SceneObject>(value); }

void EnemySpawner::Spawn(int count) {
    spawning = true;
    StartSpawn(count);
}

// Leaves the busy flag alone; a caller that bypasses Spawn sets it through SetSpawning.
void EnemySpawner::StartSpawn(int count) {
    // An order given before the first frame fixes the pauses itself.
    FixPauses();
    StartRoutine(Order(count));
}

namespace {

// Counts an order as running for as long as its routine frame lives, however it ends; it writes
// only while the spawner is still there.
struct RunningOrder {
    // The counter is a field of the spawner, so this reference must be checked before the pointer
    // is written through.
    Ref<EnemySpawner> spawner;
    int* counter;
    RunningOrder(EnemySpawner* s, int* c) : spawner(s), counter(c) { ++*counter; }
    ~RunningOrder() {
        if (spawner) --*counter;
    }
    // A copy would lower the counter a second time for one raise.
    RunningOrder(const RunningOrder&) = delete;
};

}  // namespace

Platform::Routine EnemySpawner::Order(int count) {
    // Lives in the coroutine frame, so the count holds across every wait and drops even if the
    // frame is destroyed midway.
    const RunningOrder running(this, &runningOrders);
    SetupParticleSystems(count);
    StartPortal();
    co_await Platform::Wait(spawnPause);
    // With pauses of 1 and 0.5 seconds and a count of 3, enemies come at about 1, 1.5 and 2
    // seconds and the flag clears at 2.5.
    for (int i = 0; i < count; ++i) {
        Release();
        co_await Platform::Wait(betweenPause);
    }
    // Still busy during the pause after the last enemy, as the wave handler expects.
    spawning = false;
}

void EnemySpawner::Release() {
    // A failed release is skipped without ending the order; its pause still runs.
    if (!enemyTemplate) return;
    Platform::SceneObject* spawned = GetScene().Instantiate(*enemyTemplate, &Object());
    if (!spawned) return;
    spawned->SetPosition(GetRandomPosition());
    Enemy* enemy = spawned->GetComponent<Enemy>();
    // An object without an Enemy component stays in the scene, placed but unannounced.
    if (!enemy) return;
    // Aimed before anyone hears of it.
    enemy->SetTarget(target.Get());
    OnEnemySpawned.Raise(enemy);
}

void EnemySpawner::StartPortal() {
    ParticleEffect* portal = megaExplosionRedPS.Get();
    if (!portal) return;
    if (portal->IsPlaying()) portal->Stop();
    portal->Play();
}

void EnemySpawner::SetupParticleSystems(int count) {
    // The portal stays open while the order releases, and three seconds more.
    const float lifetime = durationBetweenSpawn * static_cast<float>(count) + PORTAL_EXTRA_SECONDS;
    // Four enemies at 0.5 seconds give 0.5 * 4 + 3 = 5 seconds, both as lifetime here and as delay
    // below; unset effects are skipped.
    for (const Ref<ParticleEffect>* effect : {&megaExplosionRedPS, &chargeupDustPS, &chargeupGlowPS, &chargeupShellPS})
        if (ParticleEffect* e = effect->Get()) e->SetStartLifetime(lifetime);
    for (const Ref<ParticleEffect>* effect : {&endSpikesPS, &endSparksPS, &endGlowPS, &endShellPS})
        if (ParticleEffect* e = effect->Get()) e->SetStartDelay(lifetime);
}

Platform::Vec3 EnemySpawner::GetRandomPosition() const {
    const Platform::Vec3 centre = Object().Position();
    // With the centre at x = 10 and a range of 1, x falls between 9 and 11.
    Platform::Random& random = *Platform::Services::Get().random;
    // A square, not a circle; x is drawn before z, and the height is the spawner's own.
    const float x = random.Range(centre.x - spawnRange, centre.x + spawnRange);
    const float z = random.Range(centre.z - spawnRange, centre.z + spawnRange);
    return {x, centre.y, z};
}

// Replaces all eight links at once; a part left null clears the earlier one.
void EnemySpawner::SetPortal(const Portal& portal) {
    megaExplosionRedPS = Ref<ParticleEffect>(portal.megaExplosionRed);
    chargeupDustPS = Ref<ParticleEffect>(portal.chargeupDust);
    chargeupGlowPS = Ref<ParticleEffect>(portal.chargeupGlow);
    chargeupShellPS = Ref<ParticleEffect>(portal.chargeupShell);
    endSpikesPS = Ref<ParticleEffect>(portal.endSpikes);
    endSparksPS = Ref<ParticleEffect>(portal.endSparks);
    endGlowPS = Ref<ParticleEffect>(portal.endGlow);
    endShellPS = Ref<ParticleEffect>(portal.endShell);
}

void EnemySpawner::Describe(Platform::TypeBuilder<EnemySpawner>& t) {
    t.Field("enemyTemplate", &EnemySpawner::enemyTemplate);
    t.Field("spawnRange", &EnemySpawner::spawnRange);
    t.Field("spawnDuration", &EnemySpawner::spawnDuration);
    t.Field("durationBetweenSpawn", &EnemySpawner::durationBetweenSpawn);
    t.Field("megaExplosionRedPS", &EnemySpawner::megaExplosionRedPS);
    t.Field("chargeupDustPS", &EnemySpawner::chargeupDustPS);
    t.Field("chargeupGlowPS", &EnemySpawner::chargeupGlowPS);
    t.Field("chargeupShellPS", &EnemySpawner::chargeupShellPS);
    t.Field("endSpikesPS", &EnemySpawner::endSpikesPS);
    t.Field("endSparksPS", &EnemySpawner::endSparksPS);
    t.Field("endGlowPS", &EnemySpawner::endGlowPS);
    t.Field("endShellPS", &EnemySpawner::endShellPS);
    t.Limit([](const EnemySpawner& s, Platform::DataIssues& issues) {
        if (!s.enemyTemplate) issues.Fail("/enemyTemplate", "the enemy template the spawner releases");
        using namespace Platform::DataLimits;
        if (!Within(s.spawnRange, 0.0f, MAX_EXTENT))
            issues.Fail("/spawnRange", "zero or more metres, up to " + std::to_string(int(MAX_EXTENT)));
        // Written as a negated range test so that NaN, which fails every comparison, is rejected
        // too.
        if (!(s.spawnDuration > 0.0f && s.spawnDuration <= MAX_DURATION))
            issues.Fail("/spawnDuration", "a positive pause in seconds, up to " + std::to_string(int(MAX_DURATION)));
        if (!(s.durationBetweenSpawn > 0.0f && s.durationBetweenSpawn <= MAX_DURATION))
            issues.Fail("/durationBetweenSpawn", "a positive pause in seconds, up to " + std::to_string(int(MAX_DURATION)));
    });
}

}  // namespace Gameplay
