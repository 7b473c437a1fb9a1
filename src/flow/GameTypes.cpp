#include "flow/GameTypes.h"

#include "combat/Barrel.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "combat/Projectile.h"
#include "enemies/DecorativeEnemy.h"
#include "enemies/DecorativeEnemyHandler.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "events/GameInput.h"
#include "flow/ConstructionLearn.h"
#include "flow/DirectionArrowInWorld.h"
#include "flow/FinishTrigger.h"
#include "flow/Helicopter.h"
#include "flow/LearningLevel.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "flow/Zone.h"
#include "services/LevelLengthTimer.h"
#include "services/MyAds.h"
#include "services/MyAnalytics.h"
#include "services/MyApplovin.h"
#include "services/MyAppsFlyer.h"
#include "services/MyDownloadSDKSettings.h"
#include "services/MyFacebookAnalytics.h"
#include "services/MyFlurry.h"
#include "services/MyGameAnalytics.h"
#include "services/MyIronSource.h"
#include "services/MySuperSonic.h"
#include "services/MyTenjin.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"
#include "turrets/ConstructionTypeOptions.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CanvasGroupBased.h"
#include "ui/CharacterHealthInteractionItem.h"
#include "ui/ColorManager.h"
#include "ui/ColorSet.h"
#include "ui/CompleteScreen.h"
#include "ui/ConstructionLearningArrowInWorld.h"
#include "ui/DamageOverlay.h"
#include "ui/FirstLearningActivateInteractableItem.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LearningArrowInUI.h"
#include "ui/LosingScreen.h"
#include "ui/PauseMenu.h"
#include "ui/SceneUI.h"
#include "ui/SecondLearningActivateInteractableItem.h"
#include "ui/UpgradeInteractableItem.h"
#include "ui/SoundCues.h"
#include "ui/VolumeSlider.h"
#include "ui/VibroButton.h"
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
    registry.AddComponent<LearningLevel>("LearningLevel");
    registry.AddEnum<ConstructionLearnType>("ConstructionLearnType", {{"First", ConstructionLearnType::First},
                                                                      {"Second", ConstructionLearnType::Second}});
    registry.AddComponent<ConstructionLearn>("ConstructionLearn");
    // Player and combat
    registry.AddComponent<Character>("Character");
    registry.AddComponent<Barrel>("Barrel");
    registry.AddComponent<Bullet>("Bullet");
    registry.AddComponent<Projectile>("Projectile");
    // Enemies and waves
    registry.AddComponent<Enemy>("Enemy");
    registry.AddComponent<EnemySpawner>("EnemySpawner");
    registry.AddComponent<EnemiesHandler>("EnemiesHandler");
    registry.AddComponent<DecorativeEnemy>("DecorativeEnemy");
    registry.AddComponent<DecorativeEnemyHandler>("DecorativeEnemyHandler");
    // Turrets
    registry.AddComponent<Construction>("Construction");
    registry.AddComponent<ConstructionsHandler>("ConstructionsHandler");
    registry.AddComponent<ConstructionLevelOption>("ConstructionLevelOption");
    registry.AddRecord<ConstructionTypeOptions>("ConstructionTypeOptions");
    registry.AddEnum<ConstructionType>("ConstructionType",
                                       {{"First", ConstructionType::First}, {"Second", ConstructionType::Second}});
    // User interface
    registry.AddComponent<CanvasGroupBased>("CanvasGroupBased");
    registry.AddComponent<ZeButton>("ZeButton");
    registry.AddComponent<VibroButton>("VibroButton");
    registry.AddComponent<SceneUI>("SceneUI");
    registry.AddComponent<GameScreen>("GameScreen");
    registry.AddComponent<DamageOverlay>("DamageOverlay");
    registry.AddComponent<CompleteScreen>("CompleteScreen");
    registry.AddComponent<LosingScreen>("LosingScreen");
    registry.AddComponent<InteractableItemsManager>("InteractableItemsManager");
    registry.AddComponent<ActivationInteractableItem>("ActivationInteractableItem");
    registry.AddComponent<UpgradeInteractableItem>("UpgradeInteractableItem");
    registry.AddComponent<CharacterHealthInteractionItem>("CharacterHealthInteractionItem");
    registry.AddComponent<FirstLearningActivateInteractableItem>("FirstLearningActivateInteractableItem");
    registry.AddComponent<SecondLearningActivateInteractableItem>("SecondLearningActivateInteractableItem");
    registry.AddComponent<LearningArrowInUI>("LearningArrowInUI");
    registry.AddComponent<ConstructionLearningArrowInWorld>("ConstructionLearningArrowInWorld");
    registry.AddComponent<ColorManager>("ColorManager");
    registry.AddRecord<ColorSet>("ColorSet");
    // Global event bus
    registry.AddComponent<GameInput>("GameInput");
    // Analytics and advertising facades
    registry.AddComponent<MyAnalytics>("MyAnalytics");
    registry.AddComponent<LevelLengthTimer>("LevelLengthTimer");
    registry.AddComponent<MyGameAnalytics>("MyGameAnalytics");
    registry.AddComponent<MyFacebookAnalytics>("MyFacebookAnalytics");
    registry.AddComponent<MyAppsFlyer>("MyAppsFlyer");
    registry.AddComponent<MyFlurry>("MyFlurry");
    registry.AddComponent<MyTenjin>("MyTenjin");
    registry.AddComponent<MyDownloadSDKSettings>("MyDownloadSDKSettings");
    registry.AddComponent<MyAds>("MyAds");
    registry.AddComponent<MyIronSource>("MyIronSource");
    registry.AddComponent<MySuperSonic>("MySuperSonic");
    registry.AddComponent<MyApplovin>("MyApplovin");
    // Sound and the pause
    registry.AddComponent<SoundCues>("SoundCues");
    registry.AddComponent<PauseMenu>("PauseMenu");
    registry.AddComponent<VolumeSlider>("VolumeSlider");
}

}  // namespace Gameplay
