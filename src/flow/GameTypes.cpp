#include "flow/GameTypes.h"

#include "combat/CombatTypes.h"
#include "enemies/EnemiesTypes.h"
#include "events/EventsTypes.h"
#include "flow/DirectionArrowInWorld.h"
#include "flow/Helicopter.h"
#include "flow/LevelMusic.h"
#include "flow/LearningLevel.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "flow/SiteLook.h"
#include "flow/SoundCues.h"
#include "flow/Zone.h"
#include "progress/Constants.h"
#include "services/ServicesTypes.h"
#include "turrets/TurretsTypes.h"
#include "ui/UiTypes.h"

namespace Gameplay {

void RegisterGameTypes(Platform::TypeRegistry& registry) {
    // The physics layers, by the names data writes them as (layer 0 is the engine's "Default")
    using Layers = Constants::LayersIds;
    registry.AddLayer("Ground", Layers::GROUND_ID);
    registry.AddLayer("Character", Layers::CHARACTER_ID);
    registry.AddLayer("Scenery", Layers::SCENERY_ID);
    registry.AddLayer("Enemy", Layers::ENEMY_ID);
    registry.AddLayer("Site", Layers::SITE_ID);
    // Game flow and the sound cues that listen to it
    registry.AddComponent<MainController>("MainController");
    registry.AddComponent<LevelManager>("LevelManager");
    registry.AddComponent<Level>("Level");
    registry.AddComponent<Zone>("Zone");
    registry.AddComponent<Helicopter>("Helicopter");
    registry.AddComponent<LevelMusic>("LevelMusic");
    registry.AddComponent<DirectionArrowInWorld>("DirectionArrowInWorld");
    registry.AddComponent<LearningLevel>("LearningLevel");
    registry.AddComponent<SoundCues>("SoundCues");
    registry.AddComponent<SiteLook>("SiteLook");
    // The folders below, each with its own list
    RegisterCombatTypes(registry);
    RegisterEnemiesTypes(registry);
    RegisterTurretsTypes(registry);
    RegisterUiTypes(registry);
    RegisterEventsTypes(registry);
    RegisterServicesTypes(registry);
}

}  // namespace Gameplay
