#pragma once
// A spawn point of a zone. For now an order releases all its enemies at once at the spawner;
// the portal effect, the pauses and the random placement come with the spawner's own work.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Enemy;

class EnemySpawner : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<EnemySpawner>& t);

    /// Raised with each new enemy right after it is placed.
    Platform::Event<EnemySpawner, Enemy*> OnEnemySpawned;

    /// Stores what new enemies will chase.
    void Setup(Platform::SceneObject* target);
    /// Marks the spawner busy and releases `count` enemies.
    void Spawn(int count);
    /// Releases `count` enemies, then marks the spawner free again.
    void StartSpawn(int count);

    /// True while an order runs.
    bool Spawning() const { return spawning; }
    /// Set by whoever gives an order; cleared when it ends.
    void SetSpawning(bool value) { spawning = value; }
    /// The enemy to create, authored.
    const Platform::TemplateRef& EnemyTemplate() const { return enemyTemplate; }
    void SetEnemyTemplate(Platform::TemplateRef value) { enemyTemplate = std::move(value); }
    /// What new enemies chase, or null.
    Platform::SceneObject* Target() const { return target.Get(); }

private:
    Platform::TemplateRef enemyTemplate;
    Platform::Ref<Platform::SceneObject> target;
    bool spawning = false;
};

}  // namespace Gameplay
