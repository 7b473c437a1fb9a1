/*
 * Lets the player choose a turret type at an unbuilt site and starts the build. Setup ties the
 * item to one site, whose enter and exit events fade it in and out while Update keeps it placed
 * over the site. The arrow buttons step through the types and redraw the icon and line; the choose
 * button passes the current type to the site, then cuts every subscription and fades the item out.
 * SetParts must run before Setup, which already fills the icon and line, and before Start, which
 * hooks up the buttons.
 */
#include "ui/ActivationInteractableItem.h"

#include "progress/Settings.h"
#include "platform/Services.h"
#include "ui/ScreenFollower.h"

namespace Gameplay {

void ActivationInteractableItem::SetParts(const Parts& parts) {
    currentConstructionIcon = Platform::Ref<Platform::Image>(parts.icon);
    leftZeButton = Platform::Ref<ZeButton>(parts.left);
    rightZeButton = Platform::Ref<ZeButton>(parts.right);
    chooseZeButton = Platform::Ref<ZeButton>(parts.choose);
    currentConstructionLine = Platform::Ref<Platform::Text>(parts.line);
}

// Not shown here, even with the soldier already at the site: the next entry shows it.
void ActivationInteractableItem::Setup(Gameplay::Construction* site, Platform::Camera* sceneCamera) {
    construction = Platform::Ref<Gameplay::Construction>(site);
    camera = Platform::Ref<Platform::Camera>(sceneCamera);
    if (site) {
        site->OnEnter.Subscribe(this, &ActivationInteractableItem::Construction_OnEnter);
        site->OnExit.Subscribe(this, &ActivationInteractableItem::Construction_OnExit);
    }
    tracking = true;
    // Starts on a type the site really offers; with no entries the type stays as it was.
    if (site && !site->ConstructionLevelOptions().empty())
        currentConstructionType = site->ConstructionLevelOptions().front().Type;
    UpdateCurrentConstructionIcon();
}

// Bound as virtual operations, so a tutorial item's own versions are the ones called.
void ActivationInteractableItem::Start() {
    if (leftZeButton) leftZeButton->OnClick.Subscribe(this, &ActivationInteractableItem::LeftZeButtonOnClick);
    if (rightZeButton) rightZeButton->OnClick.Subscribe(this, &ActivationInteractableItem::RightZeButtonOnClick);
    if (chooseZeButton) chooseZeButton->OnClick.Subscribe(this, &ActivationInteractableItem::ChooseZeButtonOnClick);
}

void ActivationInteractableItem::Update() {
    const Gameplay::Construction* site = construction.Get();
    const Platform::Camera* view = camera.Get();
    if (!tracking || !site || !view) return;
    ScreenFollower::Place(Object(), *view, site->Position(), FORWARD_OFFSET);
}

void ActivationInteractableItem::OnDestroy() { UnsubscribeFromSite(); }

// Runs from the choice and again from OnDestroy, which also covers an item removed before any
// choice was made.
void ActivationInteractableItem::UnsubscribeFromSite() {
    if (Gameplay::Construction* site = construction.Get()) {
        site->OnEnter.Unsubscribe(this, &ActivationInteractableItem::Construction_OnEnter);
        site->OnExit.Unsubscribe(this, &ActivationInteractableItem::Construction_OnExit);
    }
}

void ActivationInteractableItem::ChooseZeButtonOnClick() {
    if (Settings::VibrationEnabled())
        if (const auto& haptics = Platform::Services::Get().haptics) haptics->Play(Platform::HapticType::Selection);
    if (Gameplay::Construction* site = construction.Get()) site->Activate(currentConstructionType);
    // The item stays where the choice was made until the manager removes it.
    tracking = false;
    // From here a second click cannot call Activate again, and the arrows no longer change the
    // picture during the fade.
    if (leftZeButton) leftZeButton->OnClick.Unsubscribe(this, &ActivationInteractableItem::LeftZeButtonOnClick);
    if (rightZeButton) rightZeButton->OnClick.Unsubscribe(this, &ActivationInteractableItem::RightZeButtonOnClick);
    if (chooseZeButton) chooseZeButton->OnClick.Unsubscribe(this, &ActivationInteractableItem::ChooseZeButtonOnClick);
    // Comes before the fade-out so that a later entry into the trigger volume cannot bring the
    // used item back.
    UnsubscribeFromSite();
    Enable(false, FADE_SECONDS);
}

void ActivationInteractableItem::LeftZeButtonOnClick() {
    // Steps from currentConstructionType, not currentTypeId, because Setup sets only the former.
    // From First (0) the result is -1, which wraps to the last type.
    const int previous = static_cast<int>(currentConstructionType) - 1;
    StepTo(previous < 0 ? TYPES_COUNT - 1 : previous);
}

void ActivationInteractableItem::RightZeButtonOnClick() {
    const int next = static_cast<int>(currentConstructionType) + 1;
    StepTo(next < TYPES_COUNT ? next : 0);
}

void ActivationInteractableItem::StepTo(int typeId) {
    currentTypeId = typeId;
    currentConstructionType = static_cast<ConstructionType>(currentTypeId);
    UpdateCurrentConstructionIcon();
}

// A site without an entry for the type on offer leaves the icon and the line as they were.
void ActivationInteractableItem::UpdateCurrentConstructionIcon() {
    const Gameplay::Construction* site = construction.Get();
    if (!site) return;
    for (const ConstructionTypeOptions& options : site->ConstructionLevelOptions()) {
        // The first entry of the matching type wins; later duplicates are not reached.
        if (options.Type != currentConstructionType) continue;
        if (Platform::Image* icon = currentConstructionIcon.Get()) icon->SetPicture(options.Icon);
        if (Platform::Text* line = currentConstructionLine.Get()) line->SetString(options.Description);
        return;
    }
}

void ActivationInteractableItem::Construction_OnEnter() { Enable(true, FADE_SECONDS); }

void ActivationInteractableItem::Construction_OnExit() { Enable(false, FADE_SECONDS); }

}  // namespace Gameplay
