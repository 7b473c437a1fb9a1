#include "flow/LearningLevel.h"

#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "flow/Zone.h"
#include "platform/Joystick.h"
#include "turrets/Construction.h"

namespace Gameplay {

void LearningLevel::SetFinishDirectionArrows(const std::vector<DirectionArrowInWorld*>& arrows) {
    finishDirectionArrows.clear();
    for (DirectionArrowInWorld* arrow : arrows) finishDirectionArrows.emplace_back(arrow);
}

void LearningLevel::Start() {
    Level::Start();
    SetHint(walkHint);
}

void LearningLevel::Update() {
    Level::Update();
    FollowLessons();
}

// 1. Walk: until the stick first moves the soldier. 2. Reach a site: until he first stands in one
// of the zone's sites. 3. Shoot: from the moment he may fire (the first wave) until the first kill.
// A hint set by the level itself meanwhile (a barrel phase) is left alone.
void LearningLevel::FollowLessons() {
    const Gameplay::Character* soldier = Character();
    if (!soldier) return;
    switch (lesson) {
        case Lesson::Walk: {
            const Platform::Joystick* stick = soldier->Joystick();
            if (!stick || glm::length(stick->Direction()) <= 0.0f) return;
            lesson = Lesson::ReachSite;
            SetHint(reachSiteHint);
            return;
        }
        case Lesson::ReachSite:
            for (const auto& site : Constructions())
                if (site && site->Entered()) {
                    lesson = Lesson::Shoot;
                    if (Hint() == reachSiteHint) SetHint("");
                    return;
                }
            return;
        case Lesson::Shoot: {
            const Gameplay::EnemiesHandler* waves = EnemiesHandler();
            if (waves && waves->TotalKilledEnemies() > 0) {
                lesson = Lesson::Rest;
                if (Hint() == shootHint) SetHint("");
            } else if (soldier->AllowAttack && Hint().empty()) {
                SetHint(shootHint);
            }
            return;
        }
        case Lesson::Rest: return;
    }
}

// A copy is walked: an arrow's own reaction must not change the list under us.
void LearningLevel::EnableAll(const std::vector<Platform::Ref<DirectionArrowInWorld>>& arrows, bool enabled) {
    const auto copy = arrows;
    for (const auto& arrow : copy)
        if (arrow) arrow->Enable(enabled);
}

// Whichever zone is current afterwards, the one whose barrel phase began or the next one, shows
// its arrows if it is a barrel zone; past the last zone there is nothing to show.
void LearningLevel::EnemySpawnHandler_OnEnemiesAllKilled() {
    Level::EnemySpawnHandler_OnEnemiesAllKilled();
    const Zone* zone = CurrentZone();
    if (!zone || zone->BarrelsOfZone.empty() || zone->BarriesOfZone.empty() || zone->DirectionArrows.empty()) return;
    EnableAll(zone->DirectionArrows, true);
}

// The arrows go before the barriers start to shrink.
void LearningLevel::Barrel_OnDestroyed() {
    if (const Zone* zone = CurrentZone(); zone && !zone->DirectionArrows.empty()) EnableAll(zone->DirectionArrows, false);
    Level::Barrel_OnDestroyed();
}

void LearningLevel::CheckNextZone() {
    Level::CheckNextZone();
    if (CurrentZoneNumber() != ZonesCount()) return;
    if (!finishDirectionArrows.empty()) EnableAll(finishDirectionArrows, true);
    SetHint(finishHint);
}

void LearningLevel::FinishTrigger_OnEnter() {
    Level::FinishTrigger_OnEnter();
    if (!finishDirectionArrows.empty()) EnableAll(finishDirectionArrows, false);
    SetHint("");
}

void LearningLevel::Describe(Platform::TypeBuilder<LearningLevel>& t) {
    DescribeLevel(t);
    t.Field("finishDirectionArrows", &LearningLevel::finishDirectionArrows);
    t.Field("walkHint", &LearningLevel::walkHint);
    t.Field("reachSiteHint", &LearningLevel::reachSiteHint);
    t.Field("shootHint", &LearningLevel::shootHint);
    t.Field("finishHint", &LearningLevel::finishHint);
}

}  // namespace Gameplay
