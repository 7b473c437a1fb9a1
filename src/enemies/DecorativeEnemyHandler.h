#pragma once
// Scatters a crowd of decorative figures around itself on the level's first frame and sends
// the whole crowd along a path once the soldier enters the finish.
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class DecorativeEnemy;
class FinishTrigger;

class DecorativeEnemyHandler : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<DecorativeEnemyHandler>& t);

    /// Creates `enemiesCount` figures, scattered within enemiesCount x spawnAreaSizeMultiply
    /// metres of the handler in its horizontal plane.
    void CreateEnemiesGroup();
    /// Handler of the finish trigger's OnEnter: starts the run, once.
    void Trigger_OnEnter();
    /// Sends every figure along the path, in creation order.
    void MoveEnemiesGroup();

    /// The created figures, in creation order (empty entries for figures destroyed since).
    const std::vector<Platform::Ref<DecorativeEnemy>>& DecorativeEnemies() const { return decorativeEnemies; }

    // Set-up from code (tests and levels built in code); level data sets the same fields.
    void SetDecorativeEnemiesContainer(Platform::SceneObject* value) { decorativeEnemiesContainer = value; }
    void SetDecorativeEnemyTemplate(Platform::TemplateRef value) { decorativeEnemyTemplate = std::move(value); }
    void SetTrigger(FinishTrigger* value);
    /// Metres per second given to every figure.
    void SetSpeed(float value) { speed = value; }
    void SetEnemiesCount(int value) { enemiesCount = value; }
    void SetSpawnAreaSizeMultiply(float value) { spawnAreaSizeMultiply = value; }
    void SetPathPoints(std::vector<Platform::Ref<Platform::SceneObject>> value) { pathPoints = std::move(value); }

protected:
    void Start() override;

private:
    Platform::Ref<Platform::SceneObject> decorativeEnemiesContainer;
    Platform::TemplateRef decorativeEnemyTemplate;
    Platform::Ref<FinishTrigger> trigger;
    float speed = 1.0f;
    int enemiesCount = 0;
    float spawnAreaSizeMultiply = 1.0f;
    std::vector<Platform::Ref<Platform::SceneObject>> pathPoints;
    std::vector<Platform::Ref<DecorativeEnemy>> decorativeEnemies;
};

}  // namespace Gameplay
