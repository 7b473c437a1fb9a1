#pragma once
// A turret site of a zone. The soldier steps next to it, the player picks one of the two types,
// the site builds that type's first level in 1.5 s and from then on the turret turns towards
// the nearest enemy in reach and fires at it; coins buy its further levels. The site reports the
// soldier's coming and going through its own trigger volume and announces every build step.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Routine.h"
#include "platform/Tween.h"
#include "platform/TypeBuilder.h"
#include "turrets/ConstructionType.h"
#include "turrets/ConstructionTypeOptions.h"

namespace Platform {
class Collider;
class ParticleEffect;
class SphereCollider;
}  // namespace Platform

namespace Gameplay {

class ConstructionLevelOption;

class Construction : public Platform::Component {
public:
    /// Seconds one build step (the first build or an upgrade) takes.
    static constexpr float BUILD_SECONDS = 1.5f;
    /// Seconds between two repeating target searches.
    static constexpr float TARGET_SEARCH_INTERVAL = 0.5f;
    /// A turret fires only when its yaw-only aim is within this many degrees of the full direction.
    static constexpr float FIRE_ANGLE = 15.0f;
    /// Radius in metres of the trigger volume of an unbuilt site, once it has shown itself.
    static constexpr float UNBUILT_INTERACTION_RADIUS = 3.0f;

    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Construction>& t);

    /// Raised once, when the first build finishes, with the site.
    Platform::Event<Construction, Construction*> OnActivated;
    /// Raised when an upgrade starts (Level already names the new level).
    Platform::Event<Construction> OnUpgrading;
    /// Raised when an upgrade finishes.
    Platform::Event<Construction> OnUpgradeCompleted;
    /// The character entered the site's trigger volume (Entered still reads the old value).
    Platform::Event<Construction> OnEnter;
    /// The character left it (Entered still reads the old value).
    Platform::Event<Construction> OnExit;

    /// Starts the 1.5 s first build of `selectedType`; ignored while deactivated or building, once
    /// built, and for a type this site does not offer.
    void Activate(ConstructionType selectedType);
    /// Starts the 1.5 s upgrade to the next level; ignored while deactivated or building, refused
    /// with "Max upgrade" at the last level. The caller has already taken the coins.
    void Upgrade();
    /// Closes the site for good: no more choices or upgrades; a built turret keeps firing.
    void Deactivate();
    /// True while a next level exists for the chosen type.
    bool GetAvailableUpgrades() const;
    /// Coins the next level costs; 0 when there is none (ask GetAvailableUpgrades first).
    int GetUpgradePrice() const;

    /// The option of the current level; null before the first build finishes.
    ConstructionLevelOption* CurrentLevelOption() const { return currentLevelOption.Get(); }
    /// The option of the level at Level() (the one being built while a build step runs) and of
    /// the one after it; null outside the chosen type's levels.
    const ConstructionLevelOption* LevelOption() const { return LevelOptionAt(level); }
    const ConstructionLevelOption* NextLevelOption() const { return LevelOptionAt(level + 1); }
    /// One entry per type offered here; the activation item starts on the first entry's type.
    const std::vector<ConstructionTypeOptions>& ConstructionLevelOptions() const { return constructionLevelOptions; }
    void SetConstructionLevelOptions(std::vector<ConstructionTypeOptions> value) {
        constructionLevelOptions = std::move(value);
    }
    /// The entry of the chosen type (empty before Activate).
    const ConstructionTypeOptions& CurrentConstructionTypeOptions() const { return currentConstructionTypeOptions; }
    /// The chosen type (First before Activate).
    ConstructionType CurrentConstructionType() const { return constructionType; }
    /// A build step (the first build or an upgrade) is running.
    bool Upgrading() const { return upgrading; }
    /// The character stands inside the trigger volume.
    bool Entered() const { return entered; }
    /// The site was deactivated; never cleared.
    bool Deactivated() const { return deactivated; }
    /// The first build has finished; never cleared.
    bool Activated() const { return activated; }
    /// Index of the current level in the chosen type's levels; -1 while the first build runs.
    int Level() const { return level; }
    /// The enemy aimed at, or null.
    Platform::SceneObject* Target() const { return target.Get(); }

    /// The marker of an unbuilt site.
    Platform::SceneObject* Indicator() const { return indicator.Get(); }
    void SetIndicator(Platform::SceneObject* value) { indicator = Platform::Ref<Platform::SceneObject>(value); }
    /// The effect that plays while a build step runs.
    Platform::ParticleEffect* UpgradingParticleSystem() const { return upgradingParticleSystem.Get(); }
    void SetUpgradingParticleSystem(Platform::ParticleEffect* value);
    /// Kept with the site for the items; the turret does not drive it.
    Platform::SceneObject* ProgressImage() const { return progressImage.Get(); }
    void SetProgressImage(Platform::SceneObject* value) { progressImage = Platform::Ref<Platform::SceneObject>(value); }
    /// The volume in which the character counts as next to the site.
    Platform::SphereCollider* InteractionTrigger() const { return interactionTrigger.Get(); }
    void SetInteractionTrigger(Platform::SphereCollider* value);

protected:
    void Start() override;
    void Update() override;
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    Platform::Routine ShowSite();
    Platform::Routine StartActivation();
    Platform::Routine StartUpgrading();
    void UpdateTarget();
    void Shoot();

    int LevelCount() const { return static_cast<int>(currentConstructionTypeOptions.LevelOptions.size()); }
    /// The option at `index` of the chosen type, or null outside the list.
    ConstructionLevelOption* LevelOptionAt(int index) const;
    void PlayUpgradingParticles() const;
    void SetInteractionRadius(float metres) const;
    Platform::Tween TweenScale(Platform::SceneObject* object, float to, float seconds) const;

    Platform::Ref<Platform::SceneObject> indicator;
    Platform::Ref<Platform::ParticleEffect> upgradingParticleSystem;
    Platform::Ref<Platform::SceneObject> progressImage;
    Platform::Ref<Platform::SphereCollider> interactionTrigger;
    std::vector<ConstructionTypeOptions> constructionLevelOptions;
    ConstructionType constructionType = ConstructionType::First;
    ConstructionTypeOptions currentConstructionTypeOptions;
    std::string enemyTag = "Enemy";
    Platform::Ref<Platform::SceneObject> target;
    float distanceToTarget = 0.0f;
    double fireCointdown = 0.0;

    Platform::Ref<ConstructionLevelOption> currentLevelOption;
    bool upgrading = false;
    bool entered = false;
    bool deactivated = false;
    bool activated = false;
    int level = 0;
};

}  // namespace Gameplay
