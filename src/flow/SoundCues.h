#pragma once
// The game's sound cues that no template carries: it listens to the level manager, each loaded
// level, its wave and turret handlers, its barrels and spawners, and to every button tap on the
// global event bus (OnButtonTap), and plays a clip for what it hears. It never calls back into
// what it listens to. Its Awake hands the stored sound settings to the audio output.
#include "events/GlobalEventRecords.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Enemy;
class Level;
class LevelManager;

class SoundCues : public Platform::Component {
public:
    /// Authored fields: levelManager.
    static void Describe(Platform::TypeBuilder<SoundCues>& t);

    /// Seconds of game time within which more enemies from portals make one portal sound.
    static constexpr float PORTAL_GAP_SECONDS = 0.6f;

    /// Wires cues built in code; call before the first frame.
    void Link(LevelManager* manager);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount);
    void CurrentLevel_OnWaveBeginInCurrentZone(int waveNumber);
    void CurrentLevel_OnLevelWaitingForCompletion();
    void EnemiesHandler_OnEnemyKilled(int number);
    void ConstructionsHandler_OnConstructionNumberActivated(int number);
    void ConstructionsHandler_OnConstructionUpgrading();
    void Barrel_OnDestroyed();
    void EnemySpawner_OnEnemySpawned(Enemy* enemy);
    void GlobalEvents_OnButtonTap(OnButtonTap record);

    void HearLevel(Level& level);

    Platform::Ref<LevelManager> levelManager;
    Platform::Ref<Level> heardLevel;
    double lastPortal = -1.0e9;
};

}  // namespace Gameplay
