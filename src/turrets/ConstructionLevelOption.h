#pragma once
// One level of a turret: its model, what it costs, how far it reaches, how fast it turns and
// fires, and what it fires. Lives on the object that carries the level's model; every field is
// authored and read by the site that owns it.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class ParticleEffect;
}

namespace Gameplay {

class ConstructionLevelOption : public Platform::Component {
public:
    /// Authored fields and their limits (a positive rate of fire and turning speed, the model's parts set).
    static void Describe(Platform::TypeBuilder<ConstructionLevelOption>& t);

    /// Label of the level; nothing reads it.
    int LevelNumber = 0;
    /// Coins for upgrading to this level; the first level's price is never read (building is free).
    int Price = 0;
    /// The level's visible model; active only while this level is the site's current one.
    Platform::Ref<Platform::SceneObject> Container;
    /// The part that turns to aim (yaw only); its forward is the firing direction.
    Platform::Ref<Platform::SceneObject> RotatedObject;
    /// Radius in metres of the site's trigger volume while this level is current.
    float InteractionDistance = 3.0f;
    /// Greatest distance in metres at which a target is picked.
    float Range = 10.0f;
    /// Enemies nearer than this (metres) are not picked, and a held one is dropped.
    float MinDistanceForShoot = 0.0f;
    /// Greatest turning rate of RotatedObject, degrees per second.
    float TurnSpeed = 180.0f;
    /// Shots per second; the pause between two shots is 1 / FireRate seconds.
    float FireRate = 1.0f;
    /// Muzzle effect restarted at each shot, or none.
    Platform::Ref<Platform::ParticleEffect> ShootParticleSystem;
    /// The shot created at each firing.
    Platform::TemplateRef BulletTemplate;
    /// World position and rotation at which shots appear.
    Platform::Ref<Platform::SceneObject> BulletSpawnPoint;
};

}  // namespace Gameplay
