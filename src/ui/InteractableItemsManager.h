#pragma once
// Creates, keeps and destroys the items that float over the turret sites and the soldier: an
// activation item over every unbuilt site of the zone, an upgrade item over every built site
// once the zone's turrets are built, and the health item. Every item lives under one screen
// container and follows its object by itself; after they have, the manager moves the site items
// that show out of each other's way and off the soldier (ItemSpread.h). It also refreshes the
// upgrade buttons whenever the coins may have changed. The game controller calls all of it.
#include <vector>

#include "platform/Camera.h"
#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/ScreenRect.h"
#include "platform/TypeBuilder.h"

namespace Platform {
class Canvas;
class UiRect;
}  // namespace Platform

namespace Gameplay {

class ActivationInteractableItem;
class CanvasGroupBased;
class Character;
class CharacterHealthInteractionItem;
class Construction;
class UpgradeInteractableItem;

class InteractableItemsManager : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<InteractableItemsManager>& t);

    /// Makes the health item of `character`.
    void SetCharacter(Character* character);
    /// Makes one activation item per site of the list, tutorial variants for marked sites.
    void SetNonActivatedConstructions(const std::vector<Platform::Ref<Construction>>& constructions);
    /// Removes every activation item.
    void RemoveNonActivatedConstuctions();
    /// Makes one upgrade item per built site of the list, its button disabled until the next refresh.
    void SetActivatedConstructions(const std::vector<Platform::Ref<Construction>>& constructions);
    /// Refreshes whether each upgrade can be paid for.
    void UpdateInteractionUpgradeButtons();
    /// Removes the site items, and the health item too when asked.
    void Clear(bool removeHealthIndicator);

    /// Items it holds now: activation items, upgrade items, the health item.
    int ActivationItemsCount() const { return static_cast<int>(activationInteractableItems.size()); }
    int UpgradeItemsCount() const { return static_cast<int>(upgradeInteractableItems.size()); }
    bool HasHealthItem() const { return static_cast<bool>(characterHealthInteractionItem); }
    /// The items alive now, in creation order; an entry reads null once its item is gone.
    const std::vector<Platform::Ref<ActivationInteractableItem>>& ActivationItems() const {
        return activationInteractableItems;
    }
    const std::vector<Platform::Ref<UpgradeInteractableItem>>& UpgradeItems() const { return upgradeInteractableItems; }
    CharacterHealthInteractionItem* HealthItem() const { return characterHealthInteractionItem.Get(); }

    /// Authored links, for scenes built in code.
    struct Templates {
        Platform::TemplateRef characterHealth;
        Platform::TemplateRef activation;
        Platform::TemplateRef upgrade;
        Platform::TemplateRef firstLearningActivate;
        Platform::TemplateRef secondLearningActivate;
    };
    void Link(Platform::Camera* sceneCamera, Platform::SceneObject* container, const Templates& templates);

    /// How far up the soldier's figure reaches and how wide it is, metres: the box items keep off.
    static constexpr float SOLDIER_HEIGHT = 1.7f;
    static constexpr float SOLDIER_WIDTH = 1.0f;
    /// Reference pixels kept between items, and between an item and the soldier or the screen's edge.
    static constexpr float ITEM_GAP = 12.0f;
    /// Reference pixels a button keeps across at the least where a crowded layout shrinks its
    /// item (about 9 mm on a phone, as the HUD's own buttons).
    static constexpr float FINGER_PIXELS = 56.0f;
    /// Seconds in which an item glides most of the way (63%) to a new place or size in the layout,
    /// when another item comes or goes or the soldier walks into the way.
    static constexpr float GLIDE_SECONDS = 0.06f;

protected:
    void LateUpdate() override;

private:
    /// The soldier's box on the screen, pixels; empty without him.
    Platform::ScreenRect SoldierBox(const Platform::Camera& view) const;
    void SpreadItems();
    /// Lists `item` in `showing` when it shows or is fading, with its rectangle at canvas scale `scale`.
    void AddShowing(CanvasGroupBased* item, float scale);
    /// Moves the items that show toward their places in the layout (`boxes`), and those that no
    /// longer show back to their own size.
    void Glide();
    template <class T>
    T* CreateItem(const Platform::TemplateRef& source);
    const Platform::TemplateRef& ActivationTemplateFor(const Construction& site) const;
    void DestroySiteItems();

    Platform::Ref<Platform::Camera> camera;
    Platform::Ref<Platform::SceneObject> interactableItemsContainer;
    Platform::TemplateRef characterHealthInteractionItemTemplate;
    Platform::TemplateRef activationInteractableItemTemplate;
    Platform::TemplateRef upgradeInteractableItemTemplate;
    Platform::TemplateRef firstLearningActivateInteractableItemTemplate;
    Platform::TemplateRef secondLearningActivateInteractableItemTemplate;
    std::vector<Platform::Ref<ActivationInteractableItem>> activationInteractableItems;
    std::vector<Platform::Ref<UpgradeInteractableItem>> upgradeInteractableItems;
    Platform::Ref<CharacterHealthInteractionItem> characterHealthInteractionItem;
    Platform::Ref<Character> character;
    // The canvas the items are laid out on, found once.
    Platform::Ref<Platform::Canvas> itemsCanvas;
    // A site item in the layout: where its own following put it and where the layout has it.
    struct Placed {
        Platform::Ref<Platform::UiRect> rect;
        /// Its pivot as its site puts it, pixels; kept while the item does not place itself (it
        /// stopped following once its site was chosen).
        Platform::Vec2 anchor{0.0f};
        /// Where the layout put its pivot last frame, pixels.
        Platform::Vec2 placed{0.0f};
        /// From `anchor` to where it is drawn, and its scale there, as far as they have glided.
        Platform::Vec2 offset{0.0f};
        float scale = 1.0f;
        /// The least scale its buttons allow.
        float minScale = 1.0f;
        bool inLayout = false;
    };
    // The items laid out, kept between frames so that they glide and nothing is allocated; a
    // site item that shows or is fading is listed in `showing` with its rectangle at full size.
    std::vector<Placed> placedItems;
    struct Showing {
        std::size_t placed;
        Platform::ScreenRect box;
        bool fresh;
    };
    std::vector<Showing> showing;
    std::vector<Platform::ScreenRect> boxes;
};

}  // namespace Gameplay
