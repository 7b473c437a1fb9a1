#pragma once
// Watches the turret sites of the current zone: counts first builds, announces when the zone's
// allowance is built, relays upgrade starts and closes the zone's sites at its end.
#include <vector>

#include "platform/Component.h"
#include "platform/Event.h"

namespace Gameplay {

class Construction;

class ConstructionsHandler : public Platform::Component {
public:
    /// The zone's allowance of turrets is built.
    Platform::Event<ConstructionsHandler> OnAllConstructionsBuilt;
    /// A site finished its first build; the argument counts them in this zone (1, 2, …).
    Platform::Event<ConstructionsHandler, int> OnConstructionNumberActivated;
    /// A built site started an upgrade.
    Platform::Event<ConstructionsHandler> OnConstructionUpgrading;

    /// Takes over a zone: its own site list (held, not copied; `listOwner` is the zone that owns it)
    /// and how many may be built.
    void Setup(std::vector<Platform::Ref<Construction>>& constructions, int totalConstructionsCount,
               const Platform::Lifetime& listOwner);
    /// Deactivates every site of the zone and empties the zone's list.
    void DeactivateAllConstructions();

    /// Sites built in this zone so far.
    int CurrentConstructionsCount() const { return currentConstructionsCount; }

private:
    void Construction_OnActivated(Construction* activatedConstruction);
    void ActivatedConstruction_OnUpgradingCompleted();
    void DeactivateRemainingConstructions();

    // The zone's own list; reads as absent once the zone is gone.
    Platform::ListRef<std::vector<Platform::Ref<Construction>>> constructions;
    std::vector<Platform::Ref<Construction>> activatedConstructions;
    int totalConstructionsCount = 0;
    int currentConstructionsCount = 0;
};

}  // namespace Gameplay
