#include "flow/LearningLevel.h"

#include "flow/Zone.h"

namespace Gameplay {

void LearningLevel::SetFinishDirectionArrows(const std::vector<DirectionArrowInWorld*>& arrows) {
    finishDirectionArrows.clear();
    for (DirectionArrowInWorld* arrow : arrows) finishDirectionArrows.emplace_back(arrow);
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
    if (CurrentZoneNumber() == ZonesCount() && !finishDirectionArrows.empty()) EnableAll(finishDirectionArrows, true);
}

void LearningLevel::FinishTrigger_OnEnter() {
    Level::FinishTrigger_OnEnter();
    if (!finishDirectionArrows.empty()) EnableAll(finishDirectionArrows, false);
}

void LearningLevel::Describe(Platform::TypeBuilder<LearningLevel>& t) {
    DescribeLevel(t);
    t.Field("finishDirectionArrows", &LearningLevel::finishDirectionArrows);
}

}  // namespace Gameplay
