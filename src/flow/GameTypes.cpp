#include "flow/GameTypes.h"

#include "combat/Barrel.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "combat/Projectile.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "flow/DirectionArrowInWorld.h"
#include "flow/FinishTrigger.h"
#include "flow/Helicopter.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "flow/Zone.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ColorManager.h"
#include "ui/CompleteScreen.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LosingScreen.h"
#include "ui/PauseMenu.h"
#include "ui/SceneUI.h"
#include "ui/SoundCues.h"
#include "ui/VolumeSlider.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    // Game flow
    registry.AddComponent<MainController>("MainController");
    registry.AddComponent<LevelManager>("LevelManager");
    registry.AddComponent<Level>("Level");
    registry.AddComponent<Zone>("Zone");
    registry.AddComponent<FinishTrigger>("FinishTrigger");
    registry.AddComponent<Helicopter>("Helicopter");
    registry.AddComponent<DirectionArrowInWorld>("DirectionArrowInWorld");
    // Player and combat
    registry.AddComponent<Character>("Character");
    registry.AddComponent<Barrel>("Barrel");
    registry.AddComponent<Bullet>("Bullet");
    registry.AddComponent<Projectile>("Projectile");
    // Enemies and waves
    registry.AddComponent<Enemy>("Enemy");
    registry.AddComponent<EnemySpawner>("EnemySpawner");
    registry.AddComponent<EnemiesHandler>("EnemiesHandler");
    // Turrets
    registry.AddComponent<Construction>("Construction");
    registry.AddComponent<ConstructionsHandler>("ConstructionsHandler");
    // User interface
    registry.AddComponent<CanvasGroupBased>("CanvasGroupBased");
    registry.AddComponent<ZeButton>("ZeButton");
    registry.AddComponent<SceneUI>("SceneUI");
    registry.AddComponent<GameScreen>("GameScreen");
    registry.AddComponent<CompleteScreen>("CompleteScreen");
    registry.AddComponent<LosingScreen>("LosingScreen");
    registry.AddComponent<InteractableItemsManager>("InteractableItemsManager");
    registry.AddComponent<ColorManager>("ColorManager");
    // Sound and the pause
    registry.AddComponent<SoundCues>("SoundCues");
    registry.AddComponent<PauseMenu>("PauseMenu");
    registry.AddComponent<VolumeSlider>("VolumeSlider");
}

}  // namespace Gameplay
