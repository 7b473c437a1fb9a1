#pragma once
// The tutorial level: a level by the same rules that also shows direction arrows in the world,
// a zone's arrows while it waits for its barrel to be shot and the finish arrows while the level
// waits for the soldier to walk to the finish.
#include <vector>

#include "flow/DirectionArrowInWorld.h"
#include "flow/Level.h"

namespace Gameplay {

class LearningLevel : public Level {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LearningLevel>& t);

    /// Authored finish arrows, for levels built in code; set them before the first frame.
    void SetFinishDirectionArrows(const std::vector<DirectionArrowInWorld*>& arrows);

protected:
    void EnemySpawnHandler_OnEnemiesAllKilled() override;
    void Barrel_OnDestroyed() override;
    void CheckNextZone() override;
    void FinishTrigger_OnEnter() override;

private:
    static void EnableAll(const std::vector<Platform::Ref<DirectionArrowInWorld>>& arrows, bool enabled);

    std::vector<Platform::Ref<DirectionArrowInWorld>> finishDirectionArrows;
};

}  // namespace Gameplay
