/*
 * Makes the floating items from templates under one container and, each frame, arranges the site
 * items on the screen. The Set methods fill lists of references, and the removing methods destroy
 * the objects and empty those lists. In the late update, AddShowing gathers the visible site
 * items, ItemSpread rearranges their rectangles and Glide eases each item toward its result.
 * showing and boxes match index by index within one pass, while placedItems carries the glide from
 * frame to frame. The health item takes no part in this layout.
 */
#include "ui/InteractableItemsManager.h"

#include <algorithm>
#include <cmath>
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
#include "ui/ZeButton.h"

namespace Gameplay {

using Platform::Ref;

// In a scene built in code this comes before the Set methods: they read the templates and hand the
// camera to each item as it is made. Items that already exist are not changed by a later call.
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
    // Kept even when no health item could be made, because SoldierBox needs the soldier to keep
    // site items off him.
    this->character = Ref<Character>(character);
    if (item) item->Setup(character, camera.Get());
}

// An unmarked site gets the plain template. A marked one gets the first tutorial's for type First
// and the second tutorial's for any other type.
const Platform::TemplateRef& InteractableItemsManager::ActivationTemplateFor(const Construction& site) const {
    const ConstructionLearn* marker = site.Object().GetComponent<ConstructionLearn>();
    if (!marker) return activationInteractableItemTemplate;
    return marker->Type() == ConstructionLearnType::First ? firstLearningActivateInteractableItemTemplate
                                                          : secondLearningActivateInteractableItemTemplate;
}

// Every site of the list gets an item, whatever its flags.
void InteractableItemsManager::SetNonActivatedConstructions(const std::vector<Ref<Construction>>& list) {
    PlaceholderJournal::Record("Items.SetNonActivatedConstructions(" + std::to_string(list.size()) + ")");
    // The loop runs over a copy, so a change to the caller's list while items are being made
    // cannot invalidate it.
    const auto sites = list;
    for (const auto& site : sites) {
        if (!site) continue;
        ActivationInteractableItem* item = CreateItem<ActivationInteractableItem>(ActivationTemplateFor(*site));
        if (!item) continue;
        item->Setup(site.Get(), camera.Get());
        // Adds to the items already held, so the former ones must be removed before the same sites
        // are passed again.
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
    // This count serves the journal entry alone; the loop that makes the items tests each site
    // again.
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
        // Coins equal to the price are enough: at a price of 50, 50 coins enable the button and 49
        // disable it.
        if (ZeButton* button = item->UpgradeZeButton())
            button->SetInteractable(Statistics::Coins >= site->GetUpgradePrice());
    }
}

// Destroys the objects but leaves the lists filled, so the caller has to clear them. placedItems
// needs no care here: the next layout pass finds those entries unmarked and Glide erases them.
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

// Projects an upright rectangle, turned to the camera's right axis and standing on the soldier's
// position, and returns the bounds of its four corners. With the soldier at the origin and right
// along x, the corners span x from -0.5 to 0.5 and y from 0 to 1.7.
Platform::ScreenRect InteractableItemsManager::SoldierBox(const Platform::Camera& view) const {
    const Character* soldier = character.Get();
    if (!soldier) return {};
    const Platform::Vec3 feet = soldier->Object().Position();
    const Platform::Vec3 side = view.Object().Right() * (SOLDIER_WIDTH * 0.5f);
    const Platform::Vec3 up(0.0f, SOLDIER_HEIGHT, 0.0f);
    Platform::Vec2 min(0.0f), max(0.0f);
    // The first corner seeds both bounds; starting from zero would stretch the box to the screen's
    // origin.
    bool first = true;
    for (const Platform::Vec3& corner : {feet - side, feet + side, feet + up - side, feet + up + side}) {
        const Platform::ScreenPoint p = view.WorldToScreenPoint(corner);
        // One corner behind the camera is enough to give up the whole box, since its projection
        // would distort the bounds.
        if (p.behindCamera) return {};
        min = first ? p.position : glm::min(min, p.position);
        max = first ? p.position : glm::max(max, p.position);
        first = false;
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

namespace {

// The least scale at which every button of `item` keeps a finger's width across.
float LeastScaleOf(const Platform::SceneObject& item) {
    // The most demanding button decides: one of 112 by 80 needs 56 / 80 = 0.7, one of 140 by 140
    // needs 0.4, so the item gets 0.7. Without a sized button the result stays 0, which sets no
    // limit.
    float least = 0.0f;
    for (const ZeButton* button : item.GetComponentsInChildren<ZeButton>()) {
        const Platform::UiRect* rect = button->Object().GetComponent<Platform::UiRect>();
        // A button stretched with its parent has no size of its own to keep.
        if (!rect || rect->AnchorMin() != rect->AnchorMax()) continue;
        const float across = std::min(rect->SizeDelta().x, rect->SizeDelta().y);
        if (across > 0.0f) least = std::max(least, InteractableItemsManager::FINGER_PIXELS / across);
    }
    // A button already narrower than a finger, say 40, would ask for 1.4; the cap keeps the layout
    // from having to enlarge it.
    return std::min(1.0f, least);
}

}  // namespace

void InteractableItemsManager::AddShowing(CanvasGroupBased* item, float scale) {
    if (!item || !item->Object().ActiveInHierarchy()) return;
    const Platform::PanelGroup* group = item->CanvasGroup();
    // An item switched off but still fading keeps its place until its opacity reaches zero.
    if (!item->IsShown() && !(group && group->Opacity() > 0.0f)) return;
    Platform::UiRect* rect = item->Object().GetComponent<Platform::UiRect>();
    if (!rect || !rect->HasScreenPosition()) return;
    std::size_t i = 0;
    while (i < placedItems.size() && placedItems[i].rect.Get() != rect) ++i;
    const bool fresh = i == placedItems.size();
    if (fresh) placedItems.push_back({.rect = Ref<Platform::UiRect>(rect), .minScale = LeastScaleOf(item->Object())});
    // Taken after push_back, which may move the elements. The test below keeps last frame's offset
    // from being added twice: with anchor 100 and placed 120, reading back 120 keeps the anchor,
    // while reading 103 means the item followed its site and makes 103 the new anchor.
    Placed& p = placedItems[i];
    // An item that placed itself this frame has moved from where the layout left it.
    if (fresh || rect->ScreenPosition() != p.placed) p.anchor = rect->ScreenPosition();
    p.inLayout = true;
    // The full size, without the item's current shrink, so that one frame's scale does not feed
    // into the next layout.
    const Platform::Vec2 size = rect->SizeDelta() * scale;
    // From pivot to lower corner: an anchor at (400, 300), size 200 by 100 and pivot (0.5, 0) give
    // (300, 300).
    const Platform::Vec2 min = p.anchor - size * rect->Pivot();
    showing.push_back({i, {min.x, min.y, size.x, size.y}, fresh});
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
    // AddShowing sets the mark again for items that still show; Glide drops the entries left
    // unmarked.
    for (Placed& p : placedItems) p.inLayout = false;
    for (const auto& item : activationInteractableItems) AddShowing(item.Get(), scale);
    for (const auto& item : upgradeInteractableItems) AddShowing(item.Get(), scale);
    boxes.clear();
    float minScale = 0.0f;
    for (const Showing& s : showing) {
        boxes.push_back(s.box);
        // One limit serves the whole layout, so the largest wins: items allowing 0.5 and 0.7 give
        // 0.7.
        minScale = std::max(minScale, placedItems[s.placed].minScale);
    }
    // The gap is in reference pixels and the boxes in screen pixels: at canvas scale 1.5, 12
    // becomes 18.
    if (!boxes.empty()) ItemSpread::Spread(boxes, SoldierBox(*view), screen, ITEM_GAP * scale, minScale);
    // Runs even with nothing showing, so that items which just left get their own size back.
    Glide();
}

void InteractableItemsManager::Glide() {
    // The share of the way left that one frame covers: the same glide at any frame rate.
    const float dt = DeltaTime();
    // At 60 frames a second a step covers about 24% of the way, and two of them about 43%, the
    // same as one step at 30. A zero delta moves nothing.
    const float step = dt > 0.0f ? 1.0f - std::exp(-dt / GLIDE_SECONDS) : 0.0f;
    // Closer than this (pixels, and a thousandth of the size) it is there.
    constexpr float THERE_PIXELS = 0.5f, THERE_SCALE = 0.001f;
    for (std::size_t i = 0; i < showing.size(); ++i) {
        Placed& p = placedItems[showing[i].placed];
        Platform::UiRect* rect = p.rect.Get();
        const Platform::ScreenRect& full = showing[i].box;
        const Platform::ScreenRect& box = boxes[i];
        const float scale = full.width > 0.0f ? box.width / full.width : 1.0f;
        // Turns the box back into a pivot position relative to the anchor: left edge 250, width
        // 100 and pivot 0.5 put the pivot at 300, so an anchor at 320 gives -20.
        const Platform::Vec2 offset = box.Min() + box.Size() * rect->Pivot() - p.anchor;
        // A new item comes up in its place; the others glide there.
        p.offset = showing[i].fresh ? offset : p.offset + (offset - p.offset) * step;
        p.scale = showing[i].fresh ? scale : p.scale + (scale - p.scale) * step;
        // An exponential approach never quite arrives, so the last bit is closed in one jump.
        if (glm::length(offset - p.offset) < THERE_PIXELS) p.offset = offset;
        if (std::fabs(scale - p.scale) < THERE_SCALE) p.scale = scale;
        // Remembered exactly as written, for AddShowing to tell next frame whether the item has
        // placed itself since.
        p.placed = p.anchor + p.offset;
        rect->SetScreenPosition(p.placed);
        Platform::SceneObject& item = rect->Object();
        if (item.LocalScale().x != p.scale) item.SetLocalScale(Platform::Vec3(p.scale, p.scale, 1.0f));
    }
    // Those that left the layout are their own size again when they next show.
    for (std::size_t i = 0; i < placedItems.size();) {
        Placed& p = placedItems[i];
        if (p.inLayout) {
            ++i;
            continue;
        }
        if (Platform::UiRect* rect = p.rect.Get(); rect && rect->Object().LocalScale().x != 1.0f)
            rect->Object().SetLocalScale(Platform::Vec3(1.0f));
        // Erasing moves the next entry into this index, so i stays. The indices held in showing
        // are stale from here on, until the next pass rebuilds them.
        placedItems.erase(placedItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Only the authored links are loaded; the items, the soldier and the layout state arise at run
// time.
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
