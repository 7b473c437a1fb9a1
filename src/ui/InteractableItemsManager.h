#pragma once
// Places the items that float over turret sites and the soldier. For now it keeps count of the
// items it would show; creating and placing them comes with the item manager's own work.
#include <vector>

#include "platform/Component.h"

namespace Gameplay {

class Character;
class Construction;

class InteractableItemsManager : public Platform::Component {
public:
    /// Makes the health item of `character`.
    void SetCharacter(Character* character);
    /// Makes one activation item per site of the list.
    void SetNonActivatedConstructions(const std::vector<Platform::Ref<Construction>>& constructions);
    /// Removes every activation item.
    void RemoveNonActivatedConstuctions();
    /// Makes one upgrade item per built site of the list.
    void SetActivatedConstructions(const std::vector<Platform::Ref<Construction>>& constructions);
    /// Refreshes whether each upgrade can be paid for.
    void UpdateInteractionUpgradeButtons();
    /// Removes the site items, and the health item too when asked.
    void Clear(bool removeHealthIndicator);

    /// Items it holds now: activation items, upgrade items, the health item.
    int ActivationItemsCount() const { return activationItems; }
    int UpgradeItemsCount() const { return upgradeItems; }
    bool HasHealthItem() const { return healthItem; }

private:
    int activationItems = 0;
    int upgradeItems = 0;
    bool healthItem = false;
};

}  // namespace Gameplay
