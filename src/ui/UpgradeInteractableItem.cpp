/*
 * Shows a site's next upgrade and sells it. Setup links the site and camera and subscribes to the
 * site's events, which then drive the item: entering and leaving fade it, a started upgrade
 * refreshes the price or switches to the last-level look, and a finished one shows it again if the
 * soldier is still there. Update keeps it over the site each frame, and a click on the button
 * takes the price from Statistics::Coins and starts the upgrade. OnDestroy undoes the site
 * subscriptions.
 */
#include "ui/UpgradeInteractableItem.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "progress/Settings.h"
#include "progress/Statistics.h"
#include "platform/Services.h"
#include "ui/ScreenFollower.h"

namespace Gameplay {

void UpgradeInteractableItem::SetParts(const Parts& parts) {
    upgradeAvailableContainer = Platform::Ref<Platform::SceneObject>(parts.upgradeAvailableContainer);
    upgradeNonAvailableContainer = Platform::Ref<Platform::SceneObject>(parts.upgradeNonAvailableContainer);
    price = Platform::Ref<Platform::Text>(parts.price);
    upgradeZeButton = Platform::Ref<ZeButton>(parts.upgradeZeButton);
    gain = Platform::Ref<Platform::Text>(parts.gain);
}

void UpgradeInteractableItem::Setup(Gameplay::Construction* site, Platform::Camera* sceneCamera) {
    construction = Platform::Ref<Gameplay::Construction>(site);
    camera = Platform::Ref<Platform::Camera>(sceneCamera);
    if (site) {
        site->OnEnter.Subscribe(this, &UpgradeInteractableItem::Construction_OnEnter);
        site->OnExit.Subscribe(this, &UpgradeInteractableItem::Construction_OnExit);
        site->OnUpgrading.Subscribe(this, &UpgradeInteractableItem::Construction_OnUpgrading);
        site->OnUpgradeCompleted.Subscribe(this, &UpgradeInteractableItem::Construction_OnUpgradeCompleted);
    }
    if (upgradeAvailableContainer) upgradeAvailableContainer->SetActive(true);
    if (upgradeNonAvailableContainer) upgradeNonAvailableContainer->SetActive(false);
    if (site) {
        ShowPrice(*site);
        // Coins equal to the price are enough. This is only the first state; coins that change
        // later do not reach the button from here.
        if (upgradeZeButton) upgradeZeButton->SetInteractable(Statistics::Coins >= site->GetUpgradePrice());
    }
    tracking = true;
    // Made while the soldier stands at the site: it shows at once.
    if (site && site->Entered()) Construction_OnEnter();
}

void UpgradeInteractableItem::Start() {
    if (upgradeZeButton) upgradeZeButton->OnClick.Subscribe(this, &UpgradeInteractableItem::UpgradeZeButtonOnClick);
}

void UpgradeInteractableItem::Update() {
    const Gameplay::Construction* site = construction.Get();
    const Platform::Camera* view = camera.Get();
    if (!tracking || !site || !view) return;
    ScreenFollower::Place(Object(), *view, site->Position(), FORWARD_OFFSET);
}

void UpgradeInteractableItem::OnDestroy() {
    Gameplay::Construction* site = construction.Get();
    // A site that is already gone has nothing to unsubscribe from; a living one would otherwise
    // keep handlers bound to a destroyed item.
    if (!site) return;
    site->OnEnter.Unsubscribe(this, &UpgradeInteractableItem::Construction_OnEnter);
    site->OnExit.Unsubscribe(this, &UpgradeInteractableItem::Construction_OnExit);
    site->OnUpgrading.Unsubscribe(this, &UpgradeInteractableItem::Construction_OnUpgrading);
    site->OnUpgradeCompleted.Unsubscribe(this, &UpgradeInteractableItem::Construction_OnUpgradeCompleted);
}

void UpgradeInteractableItem::ShowPrice(const Gameplay::Construction& site) {
    if (price) price->SetString(std::to_string(site.GetUpgradePrice()));
    if (!gain) return;
    const ConstructionLevelOption* from = site.LevelOption();
    const ConstructionLevelOption* to = site.NextLevelOption();
    // With either level missing the label is emptied, so an earlier gain does not linger.
    gain->SetString(from && to ? GainLine(*from, *to) : "");
}

// Reach in metres to a tenth, the rate of fire as a share of the old one in whole per cent.
std::string UpgradeInteractableItem::GainLine(const ConstructionLevelOption& from, const ConstructionLevelOption& to) {
    std::string line;
    char part[48];
    const float reach = to.Range - from.Range;
    // Smaller growth would round to 0.0. A reach from 8 to 10 gives tenths of 2 and prints without
    // a decimal, while a gain of 1.26 rounds to 1.3 and keeps it.
    if (reach >= 0.05f) {
        const float tenths = std::round(reach * 10.0f) / 10.0f;
        std::snprintf(part, sizeof part, tenths == std::floor(tenths) ? "REACH +%.0f M" : "REACH +%.1f M", tenths);
        line += part;
    }
    // The first test keeps the division off zero. A rate from 2 to 3.5 gives 1.75 - 1, so 75 per
    // cent.
    if (from.FireRate > 0.0f && to.FireRate > from.FireRate) {
        const long percent = std::lround((to.FireRate / from.FireRate - 1.0f) * 100.0f);
        // Growth under half a per cent rounds to 0 and is left out.
        if (percent > 0) {
            std::snprintf(part, sizeof part, "RATE +%ld%%", percent);
            if (!line.empty()) line += " \xC2\xB7 ";
            line += part;
        }
    }
    return line;
}

void UpgradeInteractableItem::Construction_OnEnter() {
    const Gameplay::Construction* site = construction.Get();
    // Entering during an upgrade shows nothing; Construction_OnUpgradeCompleted makes up for it.
    if (site && !site->Upgrading()) Enable(true, FADE_SECONDS);
}

void UpgradeInteractableItem::Construction_OnExit() { Enable(false, FADE_SECONDS); }

// The site has already moved to the level it is building; the price shown is the one after it.
void UpgradeInteractableItem::Construction_OnUpgrading() {
    Gameplay::Construction* site = construction.Get();
    if (!site) return;
    if (site->GetAvailableUpgrades()) {
        ShowPrice(*site);
        return;
    }
    // No level is left after this one: the looks swap, and the button loses its handler and is
    // switched off. Nothing here turns this back.
    if (upgradeAvailableContainer) upgradeAvailableContainer->SetActive(false);
    if (upgradeNonAvailableContainer) upgradeNonAvailableContainer->SetActive(true);
    if (ZeButton* button = upgradeZeButton.Get()) {
        button->OnClick.Unsubscribe(this, &UpgradeInteractableItem::UpgradeZeButtonOnClick);
        button->Object().SetActive(false);
    }
}

void UpgradeInteractableItem::Construction_OnUpgradeCompleted() {
    const Gameplay::Construction* site = construction.Get();
    if (site && site->Entered()) Construction_OnEnter();
}

// A closed or busy site, or one at its last level, would refuse the upgrade; the coins are
// taken only when the site is sure to start it, so a click never pays for nothing.
bool UpgradeInteractableItem::SiteWillUpgrade(const Gameplay::Construction& site) const {
    return !site.Deactivated() && !site.Upgrading() && site.GetAvailableUpgrades();
}

void UpgradeInteractableItem::UpgradeZeButtonOnClick() {
    Gameplay::Construction* site = construction.Get();
    if (!site || !SiteWillUpgrade(*site)) return;
    // Read before Upgrade, which moves the site on, so that GetUpgradePrice would then give the
    // following level's price.
    const int cost = site->GetUpgradePrice();
    // Checked again at the click, since the button's enabled state may lag behind the coins; the
    // purchase cannot overdraw them.
    if (Statistics::Coins < cost) return;
    if (Settings::VibrationEnabled())
        if (const auto& haptics = Platform::Services::Get().haptics) haptics->Play(Platform::HapticType::Selection);
    Statistics::Coins -= cost;
    // Hidden while the site builds; it comes back when the upgrade completes with the soldier
    // still at the site, or when he next enters after that.
    Enable(false);
    site->Upgrade();
}

void UpgradeInteractableItem::Describe(Platform::TypeBuilder<UpgradeInteractableItem>& t) {
    DescribePanel(t);
    t.Field("upgradeAvailableContainer", &UpgradeInteractableItem::upgradeAvailableContainer);
    t.Field("upgradeNonAvailableContainer", &UpgradeInteractableItem::upgradeNonAvailableContainer);
    t.Field("price", &UpgradeInteractableItem::price);
    t.Field("upgradeZeButton", &UpgradeInteractableItem::upgradeZeButton);
    t.Field("gain", &UpgradeInteractableItem::gain);
}

}  // namespace Gameplay
