/*
 * Ties the interface classes to the names under which a type registry knows them, in one flat run
 * of calls on the registry it is given. It keeps no state of its own, so a second registry is
 * filled by a second call. Classes with only static members, such as SoundSettings and
 * ScreenFollower, hold nothing to author and have no line.
 */
#include "ui/UiTypes.h"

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
#include "ui/VibroButton.h"
#include "ui/VolumeSlider.h"
#include "ui/ZeButton.h"

namespace Gameplay {

void RegisterUiTypes(Platform::TypeRegistry& registry) {
    // The strings are written out apart from the class names, so renaming a class leaves its
    // string, and the data that uses it, unchanged.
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
    // A subclass gets a name of its own beside its base, ActivationInteractableItem, so data can
    // choose either.
    registry.AddComponent<SecondLearningActivateInteractableItem>("SecondLearningActivateInteractableItem");
    registry.AddComponent<LearningArrowInUI>("LearningArrowInUI");
    registry.AddComponent<ConstructionLearningArrowInWorld>("ConstructionLearningArrowInWorld");
    registry.AddComponent<ColorManager>("ColorManager");
    // The one entry added as a record; the others are added as components.
    registry.AddRecord<ColorSet>("ColorSet");
    registry.AddComponent<PauseMenu>("PauseMenu");
    registry.AddComponent<VolumeSlider>("VolumeSlider");
}

}  // namespace Gameplay
