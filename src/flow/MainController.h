#pragma once
// The top-level component of the game scene: starts the first level, wires every newly loaded
// level to the display and the item manager, relays the level's events, and runs the three exits
// of a level (completion, losing, restart).
#include "platform/Component.h"
#include "platform/FollowCameraRig.h"
#include "platform/Joystick.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class InteractableItemsManager;
class Level;
class LevelManager;
class SceneUI;

class MainController : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<MainController>& t);

    /// Frames per second asked of the front end.
    static constexpr int TARGET_FRAME_RATE = 60;
    /// Seconds of the turret counter's fades.
    static constexpr float COUNTER_FADE_SECONDS = 0.25f;

    /// What the controller connects; authored scenes get these from their data.
    struct Links {
        Gameplay::SceneUI* sceneUI = nullptr;
        Gameplay::LevelManager* levelManager = nullptr;
        Platform::Joystick* joystick = nullptr;
        Platform::FollowCameraRig* camera = nullptr;
        Gameplay::InteractableItemsManager* interactableItemsManager = nullptr;
    };
    /// Wires a controller built in code; call it before its first frame.
    void Link(const Links& links);

    /// Loads the next level (the complete screen's button).
    void StartGame();
    /// Reloads the current level (the restart buttons).
    void RestartGame();

protected:
    void Awake() override;
    void Start() override;

    /// The finish: how much further the rig stands from the helicopter than from the soldier in
    /// play, and how far below the helicopter it aims (metres), so the lift-off shows above the
    /// complete screen's panel.
    static constexpr float LIFT_OFF_PULL_BACK = 1.15f;
    static constexpr float LIFT_OFF_LOOK_BELOW = 6.0f;

private:
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed(int totalKilledEnemiesCount);
    void CurrentLevel_OnLevelStarted();
    void CurrentLevel_OnLevelWaitingForCompletion();
    void CurrentLevel_OnWaveBeginInCurrentZone(int waveNumber);
    void CurrentLevel_OnZoneCleared();
    void CurrentLevel_OnZoneCompleted();
    void CurrentLevel_OnHintChanged();
    void Character_OnDamaged(int value);
    void EnemiesHandler_OnEnemyKilled(int number);
    void ConstructionsHandler_OnConstructionNumberActivated(int number);

    void SubscribeToLevel(Level& level);
    void RemoveLevelSubscriptions();
    void LockCharacter();
    void ChangeColorSet();
    Level* CurrentLevel() const;

    Platform::Ref<Gameplay::SceneUI> sceneUI;
    Platform::Ref<Gameplay::LevelManager> levelManager;
    Platform::Ref<Platform::Joystick> joystick;
    Platform::Ref<Platform::FollowCameraRig> camera;
    // The rig's authored offset, for play; the finish pulls back from it.
    Platform::Vec3 playOffset{0.0f};
    float playLead = 0.0f;  // the rig's portrait lead in play (none while the helicopter leaves)
    Platform::Ref<Gameplay::InteractableItemsManager> interactableItemsManager;
    double levelStartTime = 0.0;  // game time at which the level being played was loaded
};

}  // namespace Gameplay
