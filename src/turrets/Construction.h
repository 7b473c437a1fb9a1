#pragma once
// A turret site of a zone. For now a build finishes at once and an upgrade only raises its two
// events 1.5 s apart; the build time, the turret's models, aiming and firing come with the
// turret's own work.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Routine.h"
#include "turrets/ConstructionType.h"
#include "turrets/ConstructionTypeOptions.h"

namespace Gameplay {

class Construction : public Platform::Component {
public:
    /// Raised once, when the first build finishes, with the site.
    Platform::Event<Construction, Construction*> OnActivated;
    /// Raised when an upgrade starts.
    Platform::Event<Construction> OnUpgrading;
    /// Raised when an upgrade finishes.
    Platform::Event<Construction> OnUpgradeCompleted;
    /// The character entered the site's trigger volume.
    Platform::Event<Construction> OnEnter;
    /// The character left it.
    Platform::Event<Construction> OnExit;

    /// Builds the chosen type; ignored while deactivated or building.
    void Activate(ConstructionType selectedType);
    /// Marks the site deactivated for good.
    void Deactivate();
    /// Starts the upgrade to the next level; ignored while deactivated or building.
    void Upgrade();
    /// True while a next level of the chosen type exists.
    bool GetAvailableUpgrades() const;
    /// Coins the next level costs; 0 when there is none.
    int GetUpgradePrice() const;

    /// One entry per type offered here, authored.
    const std::vector<ConstructionTypeOptions>& ConstructionLevelOptions() const { return constructionLevelOptions; }
    /// Authored entries, for sites built in code.
    void SetConstructionLevelOptions(std::vector<ConstructionTypeOptions> value) {
        constructionLevelOptions = std::move(value);
    }

    /// The first build has finished; never cleared.
    bool Activated() const { return activated; }
    /// The site was closed; never cleared.
    bool Deactivated() const { return deactivated; }
    /// A build step runs.
    bool Upgrading() const { return upgrading; }
    /// The soldier stands inside the site's volume.
    bool Entered() const { return entered; }
    /// Index of the current turret level.
    int Level() const { return level; }

protected:
    void OnTriggerEnter(Platform::Collider& other) override;
    void OnTriggerExit(Platform::Collider& other) override;

private:
    const ConstructionTypeOptions* ChosenOptions() const;
    Platform::Routine StartUpgrading();

    std::vector<ConstructionTypeOptions> constructionLevelOptions;
    ConstructionType constructionType = ConstructionType::First;
    bool activated = false;
    bool deactivated = false;
    bool upgrading = false;
    bool entered = false;
    int level = 0;
};

}  // namespace Gameplay
