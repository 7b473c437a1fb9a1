#include "ui/InteractableItemsManager.h"

#include <string>

#include "combat/Character.h"
#include "turrets/ConstructionLearn.h"
#include "progress/Statistics.h"
#include "turrets/Construction.h"
#include "platform/Canvas.h"
#include "platform/PanelGroup.h"
#include "platform/UiRect.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CharacterHealthInteractionItem.h"
#include "ui/ItemSpread.h"
#include "ui/PlaceholderJournal.h"
#include "ui/UpgradeInteractableItem.h"

namespace Gameplay {

using Platform::Ref;

void InteractableItemsManager::Link(Platform::Camera* sceneCamera, Platform::SceneObject* container,
                                    const Templates& templates) {
    camera = Ref<Platform::Camera>(sceneCamera);
    interactableItemsContainer = Ref<Platform::SceneObject>(container);
    characterHealthInteractionItemTemplate = templates.characterHealth;
    activationInteractableItemTemplate = templates.activation;
    upgradeInteractableItemTemplate = templates.upgrade;
    firstLearningActivateInteractableItemTemplate = templates.firstLearningActivate;
    secondLearningActivateInteractableItemTemplate = templates.secondLearningActivate;
}

// A template that does not carry the item it should is dropped again rather than left half-made.
template <class T>
T* InteractableItemsManager::CreateItem(const Platform::TemplateRef& source) {
    if (!source) return nullptr;
    Platform::SceneObject* object = GetScene().Instantiate(*source, interactableItemsContainer.Get());
    if (!object) return nullptr;
    T* item = object->GetComponent<T>();
    if (!item) GetScene().Destroy(object);
    return item;
}

void InteractableItemsManager::SetCharacter(Character* character) {
    PlaceholderJournal::Record("Items.SetCharacter()");
    CharacterHealthInteractionItem* item = CreateItem<CharacterHealthInteractionItem>(characterHealthInteractionItemTemplate);
    characterHealthInteractionItem = Ref<CharacterHealthInteractionItem>(item);
    this->character = Ref<Character>(character);
    if (item) item->Setup(character, camera.Get());
}

const Platform::TemplateRef& InteractableItemsManager::ActivationTemplateFor(const Construction& site) const {
    const ConstructionLearn* marker = site.Object().GetComponent<ConstructionLearn>();
    if (!marker) return activationInteractableItemTemplate;
    return marker->Type() == ConstructionLearnType::First ? firstLearningActivateInteractableItemTemplate
                                                          : secondLearningActivateInteractableItemTemplate;
}

// Every site of the list gets an item, whatever its flags.
void InteractableItemsManager::SetNonActivatedConstructions(const std::vector<Ref<Construction>>& list) {
    PlaceholderJournal::Record("Items.SetNonActivatedConstructions(" + std::to_string(list.size()) + ")");
    const auto sites = list;
    for (const auto& site : sites) {
        if (!site) continue;
        ActivationInteractableItem* item = CreateItem<ActivationInteractableItem>(ActivationTemplateFor(*site));
        if (!item) continue;
        item->Setup(site.Get(), camera.Get());
        activationInteractableItems.emplace_back(item);
    }
}

void InteractableItemsManager::RemoveNonActivatedConstuctions() {
    PlaceholderJournal::Record("Items.RemoveNonActivatedConstuctions()");
    for (const auto& item : activationInteractableItems)
        if (item) GetScene().Destroy(&item->Object());
    activationInteractableItems.clear();
}

void InteractableItemsManager::SetActivatedConstructions(const std::vector<Ref<Construction>>& list) {
    int built = 0;
    for (const auto& site : list)
        if (site && site->Activated()) ++built;
    PlaceholderJournal::Record("Items.SetActivatedConstructions(" + std::to_string(built) + ")");
    const auto sites = list;
    for (const auto& site : sites) {
        if (!site || !site->Activated()) continue;
        UpgradeInteractableItem* item = CreateItem<UpgradeInteractableItem>(upgradeInteractableItemTemplate);
        if (!item) continue;
        item->Setup(site.Get(), camera.Get());
        upgradeInteractableItems.emplace_back(item);
        // The controller's refresh right after this sets the button from the coins.
        if (ZeButton* button = item->UpgradeZeButton()) button->SetInteractable(false);
    }
}

// Items at their last level have no button any more and are left alone.
void InteractableItemsManager::UpdateInteractionUpgradeButtons() {
    PlaceholderJournal::Record("Items.UpdateInteractionUpgradeButtons()");
    for (const auto& item : upgradeInteractableItems) {
        if (!item) continue;
        const Construction* site = item->Construction();
        if (!site || !site->GetAvailableUpgrades()) continue;
        if (ZeButton* button = item->UpgradeZeButton())
            button->SetInteractable(Statistics::Coins >= site->GetUpgradePrice());
    }
}

void InteractableItemsManager::DestroySiteItems() {
    for (const auto& item : activationInteractableItems)
        if (item) GetScene().Destroy(&item->Object());
    for (const auto& item : upgradeInteractableItems)
        if (item) GetScene().Destroy(&item->Object());
}

void InteractableItemsManager::Clear(bool removeHealthIndicator) {
    PlaceholderJournal::Record(removeHealthIndicator ? "Items.Clear(true)" : "Items.Clear(false)");
    DestroySiteItems();
    if (removeHealthIndicator && characterHealthInteractionItem) {
        GetScene().Destroy(&characterHealthInteractionItem->Object());
        characterHealthInteractionItem.Reset();
    }
    activationInteractableItems.clear();
    upgradeInteractableItems.clear();
}

void InteractableItemsManager::LateUpdate() { SpreadItems(); }

Platform::ScreenRect InteractableItemsManager::SoldierBox(const Platform::Camera& view) const {
    const Character* soldier = character.Get();
    if (!soldier) return {};
    const Platform::Vec3 feet = soldier->Object().Position();
    const Platform::Vec3 side = view.Object().Right() * (SOLDIER_WIDTH * 0.5f);
    const Platform::Vec3 up(0.0f, SOLDIER_HEIGHT, 0.0f);
    Platform::Vec2 min(0.0f), max(0.0f);
    bool first = true;
    for (const Platform::Vec3& corner : {feet - side, feet + side, feet + up - side, feet + up + side}) {
        const Platform::ScreenPoint p = view.WorldToScreenPoint(corner);
        if (p.behindCamera) return {};
        min = first ? p.position : glm::min(min, p.position);
        max = first ? p.position : glm::max(max, p.position);
        first = false;
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

void InteractableItemsManager::AddShowing(const CanvasGroupBased* item, float scale) {
    if (!item || !item->Object().ActiveInHierarchy()) return;
    const Platform::PanelGroup* group = item->CanvasGroup();
    if (!item->IsShown() && !(group && group->Opacity() > 0.0f)) return;
    Platform::UiRect* rect = item->Object().GetComponent<Platform::UiRect>();
    if (!rect || !rect->HasScreenPosition()) return;
    const Platform::Vec3 own = item->Object().LocalScale();
    const Platform::Vec2 size = rect->SizeDelta() * scale * Platform::Vec2(own.x, own.y);
    const Platform::Vec2 min = rect->ScreenPosition() - size * rect->Pivot();
    showing.push_back({rect, {min.x, min.y, size.x, size.y}});
}

void InteractableItemsManager::SpreadItems() {
    const Platform::Camera* view = camera.Get();
    const Platform::SceneObject* container = interactableItemsContainer.Get();
    if (!view || !container) return;
    if (!itemsCanvas)
        for (const Platform::SceneObject* o = container; o && !itemsCanvas; o = o->Parent())
            itemsCanvas = Ref<Platform::Canvas>(o->GetComponent<Platform::Canvas>());
    const Platform::Vec2 screen = view->ViewportSize();
    const float scale = itemsCanvas ? itemsCanvas->ScaleFactor(screen) : 1.0f;
    showing.clear();
    for (const auto& item : activationInteractableItems) AddShowing(item.Get(), scale);
    for (const auto& item : upgradeInteractableItems) AddShowing(item.Get(), scale);
    if (showing.empty()) return;
    boxes.clear();
    for (const Showing& s : showing) boxes.push_back(s.box);
    ItemSpread::Spread(boxes, SoldierBox(*view), screen, ITEM_GAP * scale);
    for (std::size_t i = 0; i < showing.size(); ++i)
        if (boxes[i] != showing[i].box)
            showing[i].rect->SetScreenPosition(boxes[i].Min() + boxes[i].Size() * showing[i].rect->Pivot());
}

void InteractableItemsManager::Describe(Platform::TypeBuilder<InteractableItemsManager>& t) {
    t.Field("camera", &InteractableItemsManager::camera);
    t.Field("interactableItemsContainer", &InteractableItemsManager::interactableItemsContainer);
    t.Field("characterHealthInteractionItemTemplate", &InteractableItemsManager::characterHealthInteractionItemTemplate);
    t.Field("activationInteractableItemTemplate", &InteractableItemsManager::activationInteractableItemTemplate);
    t.Field("upgradeInteractableItemTemplate", &InteractableItemsManager::upgradeInteractableItemTemplate);
    t.Field("firstLearningActivateInteractableItemTemplate",
            &InteractableItemsManager::firstLearningActivateInteractableItemTemplate);
    t.Field("secondLearningActivateInteractableItemTemplate",
            &InteractableItemsManager::secondLearningActivateInteractableItemTemplate);
}

}  // namespace Gameplay
