/*
 * Follows a zone's turret sites through their events: Setup subscribes to first builds, and each
 * one reported raises the count and hooks that site up for upgrade relays. The site list belongs
 * to the zone, so clearing it here empties it for the zone too.
 */
#include "turrets/ConstructionsHandler.h"

#include "turrets/Construction.h"

namespace Gameplay {

void ConstructionsHandler::Setup(std::vector<Platform::Ref<Construction>>& list, int total,
                                 const Platform::Lifetime& listOwner) {
    if (constructions) constructions->clear();
    activatedConstructions.clear();
    totalConstructionsCount = total;
    currentConstructionsCount = 0;
    constructions = Platform::ListRef<std::vector<Platform::Ref<Construction>>>(list, listOwner);
    for (const auto& site : list)
        if (site) site->OnActivated.Subscribe(this, &ConstructionsHandler::Construction_OnActivated);
}

void ConstructionsHandler::Construction_OnActivated(Construction* site) {
    if (!site) return;
    activatedConstructions.emplace_back(site);
    ++currentConstructionsCount;
    OnConstructionNumberActivated.Raise(currentConstructionsCount);
    // With an allowance of 2 on three sites, the second build lands here: all three sites are
    // unsubscribed, so the count stays at 2, and the unbuilt third is deactivated after the event.
    if (currentConstructionsCount == totalConstructionsCount) {
        if (constructions)
            for (const auto& s : *constructions.Get())
                if (s) s->OnActivated.Unsubscribe(this, &ConstructionsHandler::Construction_OnActivated);
        OnAllConstructionsBuilt.Raise();
        DeactivateRemainingConstructions();
    }
    site->OnUpgrading.Subscribe(this, &ConstructionsHandler::ActivatedConstruction_OnUpgradingCompleted);
}

// Bound to OnUpgrading, so it relays the start of an upgrade, not its end.
void ConstructionsHandler::ActivatedConstruction_OnUpgradingCompleted() { OnConstructionUpgrading.Raise(); }

void ConstructionsHandler::DeactivateRemainingConstructions() {
    if (!constructions) return;
    for (const auto& s : *constructions.Get())
        if (s && !s->Activated()) s->Deactivate();
}

void ConstructionsHandler::DeactivateAllConstructions() {
    if (!constructions) return;
    for (const auto& s : *constructions.Get()) {
        if (!s) continue;
        s->Deactivate();
        s->OnUpgrading.Unsubscribe(this, &ConstructionsHandler::ActivatedConstruction_OnUpgradingCompleted);
    }
    constructions->clear();
}

}  // namespace Gameplay
