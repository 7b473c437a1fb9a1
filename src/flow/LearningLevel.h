#pragma once
// The tutorial level: a level by the same rules that also shows direction arrows in the world,
// a zone's arrows while it waits for its barrel to be shot and the finish arrows while the level
// waits for the soldier to walk to the finish. Its hint teaches the game a step at a time: to
// drag until the soldier first walks, to walk onto a site until he first reaches one, to stand
// still from the first wave until the first kill, and at the end to get to the helicopter.
#include <string>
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

    /// The lesson the tutorial is at; each one follows the one before.
    enum class Lesson { Walk, ReachSite, Shoot, Rest };
    Lesson CurrentLesson() const { return lesson; }

protected:
    void Start() override;
    void Update() override;
    void EnemySpawnHandler_OnEnemiesAllKilled() override;
    void Barrel_OnDestroyed() override;
    void CheckNextZone() override;
    void FinishTrigger_OnEnter() override;

private:
    static void EnableAll(const std::vector<Platform::Ref<DirectionArrowInWorld>>& arrows, bool enabled);

    void FollowLessons();

    std::vector<Platform::Ref<DirectionArrowInWorld>> finishDirectionArrows;
    Lesson lesson = Lesson::Walk;
    // The lessons' words; level data.
    std::string walkHint = "DRAG ANYWHERE TO MOVE";
    std::string reachSiteHint = "WALK ONTO THE DISC";
    std::string shootHint = "STAND STILL TO SHOOT";
    std::string finishHint = "GET TO THE HELICOPTER";
};

}  // namespace Gameplay
