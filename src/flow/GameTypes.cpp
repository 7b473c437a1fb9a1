#include "flow/GameTypes.h"

#include "combat/Barrel.h"
#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "flow/ConstructionLearn.h"
#include "flow/DirectionArrowInWorld.h"
#include "flow/FinishTrigger.h"
#include "flow/Helicopter.h"
#include "flow/LearningLevel.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "flow/Zone.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CanvasGroupBased.h"
#include "ui/CharacterHealthInteractionItem.h"
#include "ui/ColorManager.h"
#include "ui/CompleteScreen.h"
#include "ui/ConstructionLearningArrowInWorld.h"
#include "ui/FirstLearningActivateInteractableItem.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LearningArrowInUI.h"
#include "ui/LosingScreen.h"
#include "ui/SceneUI.h"
#include "ui/SecondLearningActivateInteractableItem.h"
#include "ui/UpgradeInteractableItem.h"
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
    registry.AddComponent<ActivationInteractableItem>("ActivationInteractableItem");
    registry.AddComponent<UpgradeInteractableItem>("UpgradeInteractableItem");
    registry.AddComponent<CharacterHealthInteractionItem>("CharacterHealthInteractionItem");
    registry.AddComponent<FirstLearningActivateInteractableItem>("FirstLearningActivateInteractableItem");
    registry.AddComponent<SecondLearningActivateInteractableItem>("SecondLearningActivateInteractableItem");
    registry.AddComponent<LearningArrowInUI>("LearningArrowInUI");
    registry.AddComponent<ConstructionLearningArrowInWorld>("ConstructionLearningArrowInWorld");
    registry.AddComponent<ColorManager>("ColorManager");
}

}  // namespace Gameplay
