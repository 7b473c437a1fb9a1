/*
 * Start subscribes to the finish trigger and then builds the crowd, keeping a reference to each
 * figure in decorativeEnemies. The trigger's event later hands the shared path to the figures
 * still alive, and from there each one runs its own routine. Without a trigger the crowd is still
 * created but stands until MoveEnemiesGroup is called directly.
 */
#include "enemies/DecorativeEnemyHandler.h"

#include "enemies/DecorativeEnemy.h"
#include "combat/FinishTrigger.h"
#include "platform/Services.h"

namespace Gameplay {

void DecorativeEnemyHandler::Describe(Platform::TypeBuilder<DecorativeEnemyHandler>& t) {
    t.Field("decorativeEnemiesContainer", &DecorativeEnemyHandler::decorativeEnemiesContainer);
    t.Field("decorativeEnemyTemplate", &DecorativeEnemyHandler::decorativeEnemyTemplate);
    t.Field("trigger", &DecorativeEnemyHandler::trigger);
    t.Field("speed", &DecorativeEnemyHandler::speed);
    t.Field("enemiesCount", &DecorativeEnemyHandler::enemiesCount);
    t.Field("spawnAreaSizeMultiply", &DecorativeEnemyHandler::spawnAreaSizeMultiply);
    t.Field("pathPoints", &DecorativeEnemyHandler::pathPoints);
    // The negated comparison also rejects a NaN speed. A template is demanded only when figures
    // are wanted, so a count of 0 loads without one.
    t.Limit([](const DecorativeEnemyHandler& h, Platform::DataIssues& issues) {
        // A speed of 0 would make every leg last forever.
        if (!(h.speed > 0.0f)) issues.Fail("/speed", "expected a positive speed in metres per second");
        if (h.enemiesCount < 0) issues.Fail("/enemiesCount", "expected a count of 0 or more");
        if (h.enemiesCount > 0 && !h.decorativeEnemyTemplate)
            issues.Fail("/decorativeEnemyTemplate", "expected the figure's template");
    });
}

void DecorativeEnemyHandler::SetTrigger(FinishTrigger* value) { trigger = value; }

void DecorativeEnemyHandler::Start() {
    decorativeEnemies.clear();
    if (FinishTrigger* finish = trigger.Get()) finish->OnEnter.Subscribe(this, &DecorativeEnemyHandler::Trigger_OnEnter);
    CreateEnemiesGroup();
}

void DecorativeEnemyHandler::CreateEnemiesGroup() {
    if (!decorativeEnemyTemplate) return;
    Platform::Random* random = Platform::Services::Get().random.get();
    const Platform::Vec3 centre = Position();
    for (int i = 0; i < enemiesCount; ++i) {
        Platform::SceneObject* figure = GetScene().Instantiate(*decorativeEnemyTemplate, decorativeEnemiesContainer.Get());
        if (!figure) continue;
        // The scatter radius grows with the number of figures.
        const Platform::Vec2 unit = random ? random->InsideUnitCircle() : Platform::Vec2(0.0f);
        // With 10 figures and a multiplier of 0.5, offsets reach up to 5 metres. Without a random
        // service the offset is zero and every figure stands on the centre.
        const Platform::Vec2 offset = unit * static_cast<float>(enemiesCount) * spawnAreaSizeMultiply;
        figure->SetPosition(Platform::Vec3(centre.x + offset.x, centre.y, centre.z + offset.y));
        DecorativeEnemy* enemy = figure->GetComponent<DecorativeEnemy>();
        // A figure lacking the component stays in the scene but is not tracked, so it never runs.
        if (!enemy) continue;
        enemy->Setup(speed);
        decorativeEnemies.emplace_back(enemy);
    }
}

void DecorativeEnemyHandler::Trigger_OnEnter() {
    // Only the first entry starts the run.
    if (FinishTrigger* finish = trigger.Get())
        finish->OnEnter.Unsubscribe(this, &DecorativeEnemyHandler::Trigger_OnEnter);
    MoveEnemiesGroup();
}

void DecorativeEnemyHandler::MoveEnemiesGroup() {
    // Each figure's routine takes its own copy of the list, so a later SetPathPoints does not
    // alter a run under way.
    for (const Platform::Ref<DecorativeEnemy>& figure : decorativeEnemies)
        if (DecorativeEnemy* enemy = figure.Get()) enemy->Move(pathPoints);
}

}  // namespace Gameplay
