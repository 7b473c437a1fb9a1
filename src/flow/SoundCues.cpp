#include "flow/SoundCues.h"

#include "combat/Barrel.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/EnemySpawner.h"
#include "events/GlobalEvents.h"
#include "flow/Helicopter.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "platform/Audio.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/SoundSettings.h"

namespace Gameplay {

namespace {
// Loudness of each cue, 0..1, against the shots' own sources.
constexpr float WIN_VOLUME = 0.9f;
constexpr float LOSS_VOLUME = 0.9f;
constexpr float WAVE_VOLUME = 0.8f;
constexpr float HELICOPTER_VOLUME = 0.7f;
constexpr float DEATH_VOLUME = 0.6f;
constexpr float COIN_VOLUME = 0.5f;
constexpr float BUILD_VOLUME = 0.8f;
constexpr float UPGRADE_VOLUME = 0.8f;
constexpr float BARREL_VOLUME = 1.0f;
constexpr float PORTAL_VOLUME = 0.6f;
constexpr float TAP_VOLUME = 0.6f;

void Play(const char* clip, float volume) { Platform::CurrentAudio().Play(clip, volume); }
}  // namespace

void SoundCues::Link(LevelManager* manager) { levelManager = Platform::Ref<LevelManager>(manager); }

// The player's settings hold from the first sound on.
void SoundCues::Awake() { SoundSettings::Apply(); }

void SoundCues::Start() {
    if (LevelManager* manager = levelManager.Get()) {
        manager->OnLevelLoaded.Subscribe(this, &SoundCues::LevelManager_OnLevelLoaded);
        manager->OnLevelCompleted.Subscribe(this, &SoundCues::LevelManager_OnLevelCompleted);
        manager->OnLevelNotPassed.Subscribe(this, &SoundCues::LevelManager_OnLevelNotPassed);
    }
    // Every button, the ones the screens add as they go included, taps on the bus: heard once for all.
    GlobalEvents<OnButtonTap>::Happened.Subscribe(this, &SoundCues::GlobalEvents_OnButtonTap);
}

void SoundCues::OnDestroy() { GlobalEvents<OnButtonTap>::Happened.Unsubscribe(this, &SoundCues::GlobalEvents_OnButtonTap); }

void SoundCues::LevelManager_OnLevelLoaded() {
    Level* level = levelManager ? levelManager->CurrentLevel() : nullptr;
    if (level && level != heardLevel.Get()) HearLevel(*level);
}

// A level's objects go with it, and its events with them: nothing to let go of later.
void SoundCues::HearLevel(Level& level) {
    heardLevel = Platform::Ref<Level>(&level);
    level.OnWaveBeginInCurrentZone.Subscribe(this, &SoundCues::CurrentLevel_OnWaveBeginInCurrentZone);
    level.OnLevelWaitingForCompletion.Subscribe(this, &SoundCues::CurrentLevel_OnLevelWaitingForCompletion);
    if (EnemiesHandler* waves = level.EnemiesHandler())
        waves->OnEnemyKilled.Subscribe(this, &SoundCues::EnemiesHandler_OnEnemyKilled);
    if (ConstructionsHandler* turrets = level.ConstructionsHandler()) {
        turrets->OnConstructionNumberActivated.Subscribe(this, &SoundCues::ConstructionsHandler_OnConstructionNumberActivated);
        turrets->OnConstructionUpgrading.Subscribe(this, &SoundCues::ConstructionsHandler_OnConstructionUpgrading);
    }
    for (Barrel* barrel : level.Object().GetComponentsInChildren<Barrel>())
        barrel->OnDestroyed.Subscribe(this, &SoundCues::Barrel_OnDestroyed);
    for (EnemySpawner* spawner : level.Object().GetComponentsInChildren<EnemySpawner>())
        spawner->OnEnemySpawned.Subscribe(this, &SoundCues::EnemySpawner_OnEnemySpawned);
}

void SoundCues::LevelManager_OnLevelCompleted() { Play("win", WIN_VOLUME); }

void SoundCues::LevelManager_OnLevelNotPassed(int) { Play("loss", LOSS_VOLUME); }

void SoundCues::CurrentLevel_OnWaveBeginInCurrentZone(int) { Play("wave", WAVE_VOLUME); }

// The rotor starts when the way to the helicopter opens, if this level has one.
void SoundCues::CurrentLevel_OnLevelWaitingForCompletion() {
    Level* level = heardLevel.Get();
    if (level && level->Object().GetComponentInChildren<Helicopter>()) Play("helicopter", HELICOPTER_VOLUME);
}

// Every kill is paid, so the coin rings with it.
void SoundCues::EnemiesHandler_OnEnemyKilled(int) {
    Play("enemy_death", DEATH_VOLUME);
    Play("coin", COIN_VOLUME);
}

void SoundCues::ConstructionsHandler_OnConstructionNumberActivated(int) {
    Play("build", BUILD_VOLUME);
}

void SoundCues::ConstructionsHandler_OnConstructionUpgrading() {
    Play("upgrade", UPGRADE_VOLUME);
}

void SoundCues::Barrel_OnDestroyed() { Play("barrel", BARREL_VOLUME); }

// Enemies leave a portal in a stream; one opening is one sound.
void SoundCues::EnemySpawner_OnEnemySpawned(Enemy*) {
    const double now = GameTime();
    if (now - lastPortal < PORTAL_GAP_SECONDS) return;
    lastPortal = now;
    Play("portal", PORTAL_VOLUME);
}

void SoundCues::GlobalEvents_OnButtonTap(OnButtonTap) { Play("tap", TAP_VOLUME); }

void SoundCues::Describe(Platform::TypeBuilder<SoundCues>& t) {
    t.Field("levelManager", &SoundCues::levelManager);
    t.Limit([](const SoundCues& c, Platform::DataIssues& issues) {
        if (!c.levelManager) issues.Fail("/levelManager", "the level manager is required");
    });
}

}  // namespace Gameplay
