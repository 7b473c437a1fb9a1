#pragma once
// A turret site of a zone. For now a build finishes at once and upgrades are not offered; the
// build time, the turret's levels, aiming and firing come with the turret's own work.
#include "platform/Component.h"
#include "platform/Event.h"
#include "turrets/ConstructionType.h"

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

private:
    ConstructionType constructionType = ConstructionType::First;
    bool activated = false;
    bool deactivated = false;
    bool upgrading = false;
    bool entered = false;
    int level = 0;
};

}  // namespace Gameplay
