#pragma once
// A level: a chain of zones played in order. It sets up the wave handler and the turret set
// handler for each zone, opens the fight when the zone's turrets are built, moves on when the
// zone's enemies are dead (after a barrel phase when the zone has one), opens the finish after
// the last zone and completes when the soldier reaches it. The tutorial level derives from it:
// every handler is bound virtually, so its overrides hear every event.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/NavigationSurface.h"
#include "platform/Routine.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Character;
class Construction;
class ConstructionsHandler;
class EnemiesHandler;
class FinishTrigger;
class Helicopter;
class Zone;

class Level : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Level>& t) { DescribeLevel(t); }

    /// Raised once, on the first frame, after zone 0 is set up.
    Platform::Event<Level> OnLevelLoaded;
    /// Raised when a zone's build phase ends, after its waves were started.
    Platform::Event<Level> OnLevelStarted;
    /// Raised at each wave start with the wave number, 1-based within the zone.
    Platform::Event<Level, int> OnWaveBeginInCurrentZone;
    /// Raised once per barrel of the zone when its barrel phase begins.
    Platform::Event<Level> OnZoneCleared;
    /// Raised when a zone other than the last is done; the zone number has already advanced.
    Platform::Event<Level> OnZoneCompleted;
    /// Raised when the last zone is done and the finish opens.
    Platform::Event<Level> OnLevelWaitingForCompletion;
    /// Raised when the soldier enters the open finish (or by the Space key).
    Platform::Event<Level> OnLevelCompleted;
    /// Raised with the level's kill count when the soldier dies (or by the Backspace key).
    Platform::Event<Level, int> OnLevelLosing;
    /// Raised when Hint() changes.
    Platform::Event<Level> OnHintChanged;

    /// Seconds per metre of the walk to the helicopter's entry point.
    static constexpr float WALK_SECONDS_PER_METRE = 0.25f;
    /// Seconds of the turn towards the entry point, and of the final step into the helicopter.
    static constexpr float WALK_TURN_SECONDS = 0.25f;
    static constexpr float BOARDING_SECONDS = 0.3f;
    /// Seconds of the finish marker's and the barriers' scale tweens.
    static constexpr float SCALE_SECONDS = 0.35f;
    /// Seconds after which a blown-away barrier's object is destroyed.
    static constexpr float BARRIER_LIFETIME = 0.5f;
    /// Seconds between the end of a build phase and the navigation mesh rebuild.
    static constexpr float NAV_MESH_REBUILD_DELAY = 1.0f;

    /// What a level is made of; authored levels get these from their data.
    struct Links {
        Platform::NavigationSurface* navigationSurface = nullptr;
        Gameplay::Character* character = nullptr;
        Gameplay::EnemiesHandler* enemiesHandler = nullptr;
        Gameplay::ConstructionsHandler* constructionsHandler = nullptr;
        FinishTrigger* finishTrigger = nullptr;
        Platform::SceneObject* finishIndicator = nullptr;
        Helicopter* helicopter = nullptr;  // may be absent
        std::vector<Zone*> zones;
    };
    /// Wires a level built in code; call it before the level's first frame.
    void Link(const Links& links);

    Gameplay::Character* Character() const { return character.Get(); }
    /// The helicopter that carries the soldier off, or null when the level has none.
    Gameplay::Helicopter* GetHelicopter() const { return helicopter.Get(); }
    Gameplay::EnemiesHandler* EnemiesHandler() const { return enemiesHandler.Get(); }
    Gameplay::ConstructionsHandler* ConstructionsHandler() const { return constructionsHandler.Get(); }
    /// The turret sites of the current zone (empty once the last zone is done).
    const std::vector<Platform::Ref<Construction>>& Constructions() const;
    /// How many sites the current zone lets the player build (0 once the last zone is done).
    int AvailableConstructionsCount() const;
    /// Index of the current zone; the number of zones once the last one is done.
    int CurrentZoneNumber() const { return currentZoneNumber; }
    /// Number of zones of the level.
    int ZonesCount() const { return static_cast<int>(zones.size()); }
    const std::vector<Platform::Ref<Zone>>& Zones() const { return zones; }
    /// Sum of the zones' enemy counts, whatever the progress.
    int GetTotalEnemiesCount() const;
    /// What the player has to do now, in a few words, while the play does not say it by itself
    /// (a barrel to shoot; the tutorial's lessons); empty otherwise.
    const std::string& Hint() const { return hint; }

protected:
    /// The level's own fields and limits, for the described types that derive from it (each
    /// one instantiated in Level.cpp).
    template <class T>
    static void DescribeLevel(Platform::TypeBuilder<T>& t);

    void Start() override;
    virtual void ConstructionsHandler_OnAllConstructionsBuilt();
    virtual void Character_OnKilled();
    virtual void EnemySpawnHandler_OnEnemiesAllKilled();
    virtual void Barrel_OnDestroyed();
    virtual void CheckNextZone();
    virtual void FinishTrigger_OnEnter();
    virtual void MoveCharacterToHelicopter();
    void Update() override;

    /// The current zone, or null once the last zone is done.
    Zone* CurrentZone() const;
    /// Changes Hint(), raising OnHintChanged when it differs.
    void SetHint(const std::string& text);

    Platform::Ref<Platform::NavigationSurface> navigationSurface;
    Platform::Ref<Gameplay::Character> character;
    Platform::Ref<Gameplay::EnemiesHandler> enemiesHandler;
    Platform::Ref<Gameplay::ConstructionsHandler> constructionsHandler;
    Platform::Ref<FinishTrigger> finishTrigger;
    Platform::Ref<Platform::SceneObject> finishIndicator;
    Platform::Ref<Helicopter> helicopter;
    std::vector<Platform::Ref<Zone>> zones;

private:
    void EnemiesHandler_OnWaveBegin(int waveNumber);
    Platform::Routine BuildNavMesh();
    void SetupZone(int zoneNumber);
    void RaiseLosing();
    void ScaleFinishIndicator(float scale);

    int currentZoneNumber = 0;
    std::string hint;
    /// The hint of a barrel phase, while the barriers are shut; level data.
    std::string shootTheBarrelHint = "SHOOT THE BARREL TO OPEN THE WAY";
};

}  // namespace Gameplay
