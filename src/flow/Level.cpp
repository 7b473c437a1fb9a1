/*
 * Runs a level as a set of event handlers around one index, currentZoneNumber, which starts at 0
 * and only grows. The built event opens a zone's fight, and the all-killed event leads to
 * CheckNextZone, either directly or through a barrel phase that ends there. CheckNextZone then
 * sets up the following zone or opens the finish, whose trigger ends the level. Links are tested
 * before use, so an absent part skips its own step while the rest carries on.
 */
#include "flow/Level.h"

#include <algorithm>
#include <limits>

#include "combat/Barrel.h"
#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "combat/FinishTrigger.h"
#include "flow/Helicopter.h"
#include "flow/LearningLevel.h"
#include "flow/Zone.h"
#include "platform/DataLimits.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Tween.h"
#include "turrets/ConstructionsHandler.h"

namespace Gameplay {

using Platform::Ref;
using Platform::SceneObject;
using Platform::Vec3;

// Replaces every link, including those given as null. A null zone still takes its place in the
// list, so zone numbers match positions in links.zones.
void Level::Link(const Links& links) {
    navigationSurface = Ref<Platform::NavigationSurface>(links.navigationSurface);
    character = Ref<Gameplay::Character>(links.character);
    enemiesHandler = Ref<Gameplay::EnemiesHandler>(links.enemiesHandler);
    constructionsHandler = Ref<Gameplay::ConstructionsHandler>(links.constructionsHandler);
    finishTrigger = Ref<FinishTrigger>(links.finishTrigger);
    finishIndicator = Ref<SceneObject>(links.finishIndicator);
    helicopter = Ref<Helicopter>(links.helicopter);
    zones.clear();
    for (Zone* zone : links.zones) zones.emplace_back(zone);
}

// Null has two causes: the number is past the end (3 in a level of three zones), or the entry
// itself refers to nothing. Callers treat both alike.
Zone* Level::CurrentZone() const {
    if (currentZoneNumber < 0 || currentZoneNumber >= ZonesCount()) return nullptr;
    return zones[static_cast<std::size_t>(currentZoneNumber)].Get();
}

const std::vector<Ref<Construction>>& Level::Constructions() const {
    // The result is a reference, so the empty list has to outlive the call.
    static const std::vector<Ref<Construction>> none;
    const Zone* zone = CurrentZone();
    return zone ? zone->Constructions : none;
}

int Level::AvailableConstructionsCount() const {
    const Zone* zone = CurrentZone();
    return zone ? zone->AvailableConstructionsCount : 0;
}

int Level::GetTotalEnemiesCount() const {
    // Counted wide: the counts are authored, and their sum must not wrap around.
    long long total = 0;
    for (const auto& zone : zones)
        if (zone) total += zone->TotalEnemiesCount;
    // Two zones of 2,000,000,000 enemies add up to 4,000,000,000, which comes back as
    // 2,147,483,647.
    return static_cast<int>(
        std::clamp<long long>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The first frame: the mesh, zone 0, the announcement, and only then our own subscriptions, so
// that the controller's wiring inside OnLevelLoaded sees zone 0 but none of our handlers yet.
void Level::Start() {
    if (navigationSurface) navigationSurface->BuildNavMesh();
    SetupZone(currentZoneNumber);
    OnLevelLoaded.Raise();
    if (enemiesHandler) {
        enemiesHandler->OnWaveBegin.Subscribe(this, &Level::EnemiesHandler_OnWaveBegin);
        enemiesHandler->OnEnemiesAllKilled.Subscribe(this, &Level::EnemySpawnHandler_OnEnemiesAllKilled);
    }
    if (character) character->OnKilled.Subscribe(this, &Level::Character_OnKilled);
    if (constructionsHandler)
        constructionsHandler->OnAllConstructionsBuilt.Subscribe(this, &Level::ConstructionsHandler_OnAllConstructionsBuilt);
}

void Level::SetupZone(int zoneNumber) {
    if (zoneNumber < 0 || zoneNumber >= ZonesCount()) return;
    Zone* zone = zones[static_cast<std::size_t>(zoneNumber)].Get();
    // An empty entry leaves both handlers with the set-up they had before, while the zone number
    // still points at it.
    if (!zone) return;
    if (enemiesHandler)
        enemiesHandler->Setup(zone->EnemySpawners, character ? &character->Object() : nullptr, zone->TotalWavesCount,
                              zone->TotalEnemiesCount, zone->ParallelWorkingEnemiesSpawnersCount, *zone);
    if (constructionsHandler) constructionsHandler->Setup(zone->Constructions, zone->AvailableConstructionsCount, *zone);
}

// Runs once per build phase. The mesh rebuild is only begun here and waits on its own, so the
// fight opens without it.
void Level::ConstructionsHandler_OnAllConstructionsBuilt() {
    Platform::Log("All constructions built");
    // The new turrets block the way; the enemies' mesh learns of them a second later.
    StartRoutine(BuildNavMesh());
    if (enemiesHandler) enemiesHandler->StartSpawn();
    if (character) character->AllowAttack = true;
    // Raised last, so listeners find the waves started and the soldier already allowed to fire.
    OnLevelStarted.Raise();
}

Platform::Routine Level::BuildNavMesh() {
    co_await Platform::Wait(NAV_MESH_REBUILD_DELAY);
    // Tested after the wait, because the surface may have gone in the meantime.
    if (navigationSurface) navigationSurface->BuildNavMesh();
}

void Level::EnemiesHandler_OnWaveBegin(int waveNumber) { OnWaveBeginInCurrentZone.Raise(waveNumber); }

void Level::Character_OnKilled() {
    // One death is enough: a repeated kill event would otherwise report the loss again.
    if (character) character->OnKilled.Unsubscribe(this, &Level::Character_OnKilled);
    RaiseLosing();
}

void Level::RaiseLosing() { OnLevelLosing.Raise(enemiesHandler ? enemiesHandler->TotalKilledEnemies() : 0); }

// The sites are switched off whichever way the zone ends. A zone with two barrels but no barrier
// advances at once; with one barrier added, it stays current until Barrel_OnDestroyed runs.
void Level::EnemySpawnHandler_OnEnemiesAllKilled() {
    if (constructionsHandler) constructionsHandler->DeactivateAllConstructions();
    Zone* zone = CurrentZone();
    if (!zone) return;
    // A barrel phase needs both a barrel to shoot and a barrier for it to blow away.
    if (zone->BarrelsOfZone.empty() || zone->BarriesOfZone.empty()) {
        CheckNextZone();
        return;
    }
    const auto barrels = zone->BarrelsOfZone;  // a handler may change the zone's list
    for (const auto& barrel : barrels) {
        if (character) character->BarrelAttackRequired(true);
        if (barrel) {
            // Subscribed before the barrel is activated, so that a hit straight afterwards is
            // heard.
            barrel->OnDestroyed.Subscribe(this, &Level::Barrel_OnDestroyed);
            barrel->Activate();
            barrel->Highlighting();
        }
        // Follows the entries, not the barrels present: three entries, one of them null, still
        // raise it three times.
        OnZoneCleared.Raise();
    }
    // The barriers stay shut until a barrel blows: the player is told so for as long.
    SetHint(shootTheBarrelHint);
}

void Level::Barrel_OnDestroyed() {
    Zone* zone = CurrentZone();
    if (zone) {
        // The first explosion takes the zone's other barrels with it, without coming back here.
        const auto barrels = zone->BarrelsOfZone;
        for (const auto& barrel : barrels) {
            if (!barrel) continue;
            // Has to come before Destroy. If the event came back into this handler, CheckNextZone
            // would run again and one explosion could advance several zones.
            barrel->OnDestroyed.Unsubscribe(this, &Level::Barrel_OnDestroyed);
            barrel->Destroy();
        }
        for (const auto& barrier : zone->BarriesOfZone) {
            if (!barrier) continue;
            Platform::Tweens::Scale(*barrier, Vec3(0.0f), SCALE_SECONDS);
            // The shrinking takes 0.35 s and the object goes at 0.5 s, so the tween has ended 0.15
            // s before its target is destroyed.
            GetScene().Destroy(barrier.Get(), BARRIER_LIFETIME);
        }
    }
    if (character) {
        character->BarrelAttackRequired(false);
        // Fire stays off until the next zone's build phase ends and turns it on again.
        character->AllowAttack = false;
    }
    // Cleared before advancing: an override of CheckNextZone may set a hint of its own, as the
    // tutorial does for the finish, and clearing later would wipe it.
    SetHint("");
    CheckNextZone();
}

void Level::SetHint(const std::string& text) {
    // Setting the same text again is silent, so callers may repeat it freely. The new text is
    // stored before the event, and a listener that reads Hint() gets it.
    if (text == hint) return;
    hint = text;
    OnHintChanged.Raise();
}

// With three zones, the steps from 0 to 1 and from 1 to 2 set up a zone. The step from 2 to 3
// opens the finish, and from then on CurrentZone() is null.
void Level::CheckNextZone() {
    ++currentZoneNumber;
    if (currentZoneNumber < ZonesCount()) {
        // Listeners see the new number here, but both handlers still hold the finished zone's
        // set-up.
        OnZoneCompleted.Raise();
        SetupZone(currentZoneNumber);
        return;
    }
    ScaleFinishIndicator(1.0f);
    // Subscribed only now, so stepping into the trigger during an earlier zone does not complete
    // the level.
    if (finishTrigger) finishTrigger->OnEnter.Subscribe(this, &Level::FinishTrigger_OnEnter);
    OnLevelWaitingForCompletion.Raise();
}

void Level::ScaleFinishIndicator(float scale) {
    if (finishIndicator) Platform::Tweens::Scale(*finishIndicator, Vec3(scale), SCALE_SECONDS);
}

void Level::FinishTrigger_OnEnter() {
    // The finish counts once; leaving and entering again does nothing here.
    if (finishTrigger) finishTrigger->OnEnter.Unsubscribe(this, &Level::FinishTrigger_OnEnter);
    ScaleFinishIndicator(0.0f);
    // The wave-begin relay stays subscribed: a late wave only reaches a display nobody watches.
    if (enemiesHandler)
        enemiesHandler->OnEnemiesAllKilled.Unsubscribe(this, &Level::EnemySpawnHandler_OnEnemiesAllKilled);
    // From here on a death can no longer turn the win into a loss.
    if (character) character->OnKilled.Unsubscribe(this, &Level::Character_OnKilled);
    if (constructionsHandler)
        constructionsHandler->OnAllConstructionsBuilt.Unsubscribe(this, &Level::ConstructionsHandler_OnAllConstructionsBuilt);
    if (character) character->Win();
    if (constructionsHandler) constructionsHandler->DeactivateAllConstructions();
    // This only starts the walk, so OnLevelCompleted is raised while the soldier is still on his
    // way.
    if (helicopter) MoveCharacterToHelicopter();
    OnLevelCompleted.Raise();
}

// Walk to the entry point at a steady pace while turning to face it, then step in and ride along.
void Level::MoveCharacterToHelicopter() {
    if (!character || !helicopter) return;
    SceneObject& body = character->Object();
    const SceneObject* entry = helicopter->EntryPoint();
    // Without an entry point he walks straight to the helicopter, and the boarding step then
    // covers no distance.
    const Vec3 entryPosition = entry ? entry->Position() : helicopter->Position();
    const float distance = glm::distance(body.Position(), entryPosition);

    Platform::Sequence walk = Platform::Tweens::NewSequence(GetScene());
    // The time grows with the distance to keep the pace even: 8 metres take 2 s, and boarding 0.3
    // s more.
    walk.Append(Platform::Tweens::Move(body, entryPosition, distance * WALK_SECONDS_PER_METRE));
    walk.Join(Platform::Tweens::LookAt(body, entryPosition, WALK_TURN_SECONDS));
    // The helicopter's position is read now, not when boarding begins, so it has to stand still
    // until Activate.
    walk.Append(Platform::Tweens::Move(body, helicopter->Position(), BOARDING_SECONDS));
    // The callback runs long after this function has returned, when either object may be gone. It
    // therefore holds references it can test instead of the local ones.
    const Ref<SceneObject> rider(&body);
    const Ref<Helicopter> ride(helicopter.Get());
    walk.OnComplete([rider, ride] {
        if (!rider || !ride) return;
        // Attached before take-off, so the climb carries him along.
        rider->SetParent(&ride->Object(), true);
        ride->Activate();
    });
}

void Level::Update() {
    // The keys raise the closing events directly, without the walk or the unsubscribing done at
    // the finish trigger. With no keyboard there is nothing to poll.
    const auto& keyboard = Platform::Services::Get().keyboard;
    if (!keyboard) return;
    if (keyboard->WentDown(Platform::Key::Space)) OnLevelCompleted.Raise();
    if (keyboard->WentDown(Platform::Key::Backspace)) RaiseLosing();
}

// T is the type being described, so a derived level registers these inherited fields and limits on
// its own builder and adds its own fields after them.
template <class T>
void Level::DescribeLevel(Platform::TypeBuilder<T>& t) {
    t.Field("navigationSurface", &Level::navigationSurface);
    t.Field("character", &Level::character);
    t.Field("enemiesHandler", &Level::enemiesHandler);
    t.Field("constructionsHandler", &Level::constructionsHandler);
    t.Field("finishTrigger", &Level::finishTrigger);
    t.Field("finishIndicator", &Level::finishIndicator);
    t.Field("helicopter", &Level::helicopter);
    t.Field("zones", &Level::zones);
    t.Field("shootTheBarrelHint", &Level::shootTheBarrelHint);
    t.Limit([](const T& l, Platform::DataIssues& issues) {
        if (l.zones.empty()) issues.Fail("/zones", "at least one zone is needed");
        if (l.zones.size() > Platform::DataLimits::MAX_ZONE_PARTS)
            issues.Fail("/zones", "at most " + std::to_string(Platform::DataLimits::MAX_ZONE_PARTS) + " zones are allowed");
        // The path carries the index, so a missing third zone is reported at /zones/2.
        for (std::size_t i = 0; i < l.zones.size(); ++i)
            if (!l.zones[i]) issues.Fail("/zones/" + std::to_string(i), "a zone is needed");
        // Everything but the helicopter is required.
        if (!l.navigationSurface) issues.Fail("/navigationSurface", "the navigation surface is required");
        if (!l.character) issues.Fail("/character", "the soldier is required");
        if (!l.enemiesHandler) issues.Fail("/enemiesHandler", "the wave handler is required");
        if (!l.constructionsHandler) issues.Fail("/constructionsHandler", "the turret set handler is required");
        if (!l.finishTrigger) issues.Fail("/finishTrigger", "the finish trigger is required");
        if (!l.finishIndicator) issues.Fail("/finishIndicator", "the finish marker is required");
    });
}

// The template's body exists only in this file, so each described level type needs its own line
// here or its call to DescribeLevel will not link.
template void Level::DescribeLevel<Level>(Platform::TypeBuilder<Level>& t);
template void Level::DescribeLevel<LearningLevel>(Platform::TypeBuilder<LearningLevel>& t);

}  // namespace Gameplay
