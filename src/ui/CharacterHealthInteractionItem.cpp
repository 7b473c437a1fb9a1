/*
 * Turns the soldier's health events into bar movements and fades, while a per-frame update keeps
 * the item over him on screen. Setup links the soldier and camera and subscribes both handlers;
 * until then Update does nothing. A hit shows the panel and lowers the bars, a regeneration step
 * raises them, and the step that reaches full health hides the panel. The base panel's IsShown
 * decides whether a hit has to start a fade in.
 */
#include "ui/CharacterHealthInteractionItem.h"

#include "platform/UiTweens.h"
#include "ui/ScreenFollower.h"

namespace Gameplay {

void CharacterHealthInteractionItem::SetLayers(Platform::Image* middle, Platform::Image* upper) {
    middleLayerImage = Platform::Ref<Platform::Image>(middle);
    upperLayerImage = Platform::Ref<Platform::Image>(upper);
}

// Not shown here: the first hit brings it up.
void CharacterHealthInteractionItem::Setup(Gameplay::Character* soldier, Platform::Camera* sceneCamera) {
    character = Platform::Ref<Gameplay::Character>(soldier);
    camera = Platform::Ref<Platform::Camera>(sceneCamera);
    if (soldier) {
        soldier->OnDamaged.Subscribe(this, &CharacterHealthInteractionItem::Character_OnDamaged);
        soldier->OnHealthRegenerating.Subscribe(this, &CharacterHealthInteractionItem::Character_OnHealthRegenerating);
    }
    tracking = true;
}

// Hits still show the item and move its bars after this, but regeneration no longer refills them
// or fades the item out.
void CharacterHealthInteractionItem::StopIndicating() {
    if (Gameplay::Character* soldier = character.Get())
        soldier->OnHealthRegenerating.Unsubscribe(this, &CharacterHealthInteractionItem::Character_OnHealthRegenerating);
}

void CharacterHealthInteractionItem::Update() {
    const Gameplay::Character* soldier = character.Get();
    const Platform::Camera* view = camera.Get();
    // Without a live soldier and camera the item stays where it was last placed.
    if (!tracking || !soldier || !view) return;
    ScreenFollower::Place(Object(), *view, soldier->Position(), FORWARD_OFFSET);
}

void CharacterHealthInteractionItem::OnDestroy() {
    Gameplay::Character* soldier = character.Get();
    if (!soldier) return;
    soldier->OnDamaged.Unsubscribe(this, &CharacterHealthInteractionItem::Character_OnDamaged);
    soldier->OnHealthRegenerating.Unsubscribe(this, &CharacterHealthInteractionItem::Character_OnHealthRegenerating);
}

// Casting before dividing keeps the fraction: half of MAX_HEALTH gives 0.5, where integer division
// would give 0. The result is not clamped here.
float CharacterHealthInteractionItem::GetProgress(int currentHealth) {
    return static_cast<float>(currentHealth) / static_cast<float>(Gameplay::Character::MAX_HEALTH);
}

// The upper bar drops at once, the middle one follows: the gap shows what the hit took.
void CharacterHealthInteractionItem::Character_OnDamaged(int newHealth) {
    // IsShown holds the target state, so a second hit during the fade in starts no new fade, while
    // a hit during the fade out does.
    if (!IsShown()) Enable(true, SHOW_SECONDS);
    if (Platform::Image* middle = middleLayerImage.Get())
        Platform::Tweens::Fill(*middle, GetProgress(newHealth), DROP_SECONDS);
    if (Platform::Image* upper = upperLayerImage.Get()) upper->SetFillAmount(GetProgress(newHealth));
}

void CharacterHealthInteractionItem::Character_OnHealthRegenerating(int newHealth) {
    if (Platform::Image* middle = middleLayerImage.Get())
        Platform::Tweens::Fill(*middle, GetProgress(newHealth), REGENERATION_SECONDS);
    if (Platform::Image* upper = upperLayerImage.Get())
        Platform::Tweens::Fill(*upper, GetProgress(newHealth), REGENERATION_SECONDS);
    if (newHealth >= Gameplay::Character::MAX_HEALTH) Enable(false, HIDE_SECONDS);
}

void CharacterHealthInteractionItem::Describe(Platform::TypeBuilder<CharacterHealthInteractionItem>& t) {
    DescribePanel(t);
    t.Field("middleLayerImage", &CharacterHealthInteractionItem::middleLayerImage);
    t.Field("upperLayerImage", &CharacterHealthInteractionItem::upperLayerImage);
}

}  // namespace Gameplay
