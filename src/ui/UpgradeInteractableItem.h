#pragma once
// The item over a built turret site: while the soldier stands there it shows the price of the
// next level, what that level gains (reach, rate of fire) and the upgrade button, enabled only
// while the coins suffice; at the last level it switches to its no-more-upgrades look.
#include <string>

#include "platform/Camera.h"
#include "platform/Text.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"
#include "ui/CanvasGroupBased.h"
#include "ui/ZeButton.h"

namespace Gameplay {

class UpgradeInteractableItem : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<UpgradeInteractableItem>& t);

    /// Metres along the world's forward axis from its site to the item's anchor: on the near side
    /// (negative), so that the item hangs below the soldier on the site and covers nothing ahead
    /// of him (enemies, portals, barrels); the item's pivot is its top edge.
    static constexpr float FORWARD_OFFSET = -3.0f;
    /// Seconds of the fades in and out as the soldier comes and goes.
    static constexpr float FADE_SECONDS = 0.2f;

    /// Hands the item its site and the scene camera; called once, right after creation.
    void Setup(Gameplay::Construction* site, Platform::Camera* sceneCamera);

    /// The upgrade button; the item manager sets its enabled state from the coins.
    ZeButton* UpgradeZeButton() const { return upgradeZeButton.Get(); }
    /// The site, or null once it is gone.
    Gameplay::Construction* Construction() const { return construction.Get(); }
    /// True while the item follows its site on screen.
    bool Tracking() const { return tracking; }
    /// The price label, or null.
    Platform::Text* Price() const { return price.Get(); }
    /// The label of what the next level gains, or null.
    Platform::Text* Gain() const { return gain.Get(); }

    /// What going from level `from` to level `to` gains, e.g. "REACH +2 M · RATE +75%"; the
    /// parts that do not grow are left out, and nothing is said when none grows.
    static std::string GainLine(const ConstructionLevelOption& from, const ConstructionLevelOption& to);

    /// Authored parts, for items built in code.
    struct Parts {
        Platform::SceneObject* upgradeAvailableContainer = nullptr;
        Platform::SceneObject* upgradeNonAvailableContainer = nullptr;
        Platform::Text* price = nullptr;
        ZeButton* upgradeZeButton = nullptr;
        Platform::Text* gain = nullptr;
    };
    void SetParts(const Parts& parts);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Construction_OnEnter();
    void Construction_OnExit();
    void Construction_OnUpgrading();
    void Construction_OnUpgradeCompleted();
    void UpgradeZeButtonOnClick();
    bool SiteWillUpgrade(const Gameplay::Construction& site) const;
    void ShowPrice(const Gameplay::Construction& site);

    Platform::Ref<Platform::SceneObject> upgradeAvailableContainer;
    Platform::Ref<Platform::SceneObject> upgradeNonAvailableContainer;
    Platform::Ref<Platform::Text> price;
    Platform::Ref<Platform::Text> gain;
    Platform::Ref<ZeButton> upgradeZeButton;
    Platform::Ref<Platform::Camera> camera;
    bool tracking = false;
    Platform::Ref<Gameplay::Construction> construction;
};

}  // namespace Gameplay
