#include "ui/InteractableItemsManager.h"

#include <string>

#include "turrets/Construction.h"
#include "ui/PlaceholderJournal.h"

namespace Gameplay {

void InteractableItemsManager::SetCharacter(Character* character) {
    PlaceholderJournal::Record("Items.SetCharacter()");
    healthItem = character != nullptr;
}

void InteractableItemsManager::SetNonActivatedConstructions(const std::vector<Platform::Ref<Construction>>& list) {
    PlaceholderJournal::Record("Items.SetNonActivatedConstructions(" + std::to_string(list.size()) + ")");
    activationItems += static_cast<int>(list.size());
}

void InteractableItemsManager::RemoveNonActivatedConstuctions() {
    PlaceholderJournal::Record("Items.RemoveNonActivatedConstuctions()");
    activationItems = 0;
}

void InteractableItemsManager::SetActivatedConstructions(const std::vector<Platform::Ref<Construction>>& list) {
    int built = 0;
    for (const auto& site : list)
        if (site && site->Activated()) ++built;
    PlaceholderJournal::Record("Items.SetActivatedConstructions(" + std::to_string(built) + ")");
    upgradeItems += built;
}

void InteractableItemsManager::UpdateInteractionUpgradeButtons() {
    PlaceholderJournal::Record("Items.UpdateInteractionUpgradeButtons()");
}

void InteractableItemsManager::Clear(bool removeHealthIndicator) {
    PlaceholderJournal::Record(removeHealthIndicator ? "Items.Clear(true)" : "Items.Clear(false)");
    activationItems = 0;
    upgradeItems = 0;
    if (removeHealthIndicator) healthItem = false;
}

}  // namespace Gameplay
