#include "ui/SecondLearningActivateInteractableItem.h"

namespace Gameplay {

void SecondLearningActivateInteractableItem::SetLearningArrows(LearningArrowInUI* first, LearningArrowInUI* second) {
    firstLearningArrow = Platform::Ref<LearningArrowInUI>(first);
    secondLearningArrow = Platform::Ref<LearningArrowInUI>(second);
}

// Every fade in sets the button and the arrows again, so they are right whenever the item shows.
void SecondLearningActivateInteractableItem::Enable(bool enabled, float duration) {
    ActivationInteractableItem::Enable(enabled, duration);
    if (enabled) Handle();
}

void SecondLearningActivateInteractableItem::UpdateCurrentConstructionIcon() {
    ActivationInteractableItem::UpdateCurrentConstructionIcon();
    Handle();
}

// Decided by the last step, not by the type on offer: a site that lists the second type first
// still needs the player to step to it.
void SecondLearningActivateInteractableItem::Handle() {
    if (chooseZeButton) chooseZeButton->SetInteractable(currentTypeId == 1);
    if (firstLearningArrow) firstLearningArrow->Enable(currentTypeId == 0, ARROW_FADE_SECONDS);
    if (secondLearningArrow) secondLearningArrow->Enable(currentTypeId == 1, ARROW_FADE_SECONDS);
}

void SecondLearningActivateInteractableItem::Describe(
    Platform::TypeBuilder<SecondLearningActivateInteractableItem>& t) {
    DescribeActivationItem(t);
    t.Field("firstLearningArrow", &SecondLearningActivateInteractableItem::firstLearningArrow);
    t.Field("secondLearningArrow", &SecondLearningActivateInteractableItem::secondLearningArrow);
}

}  // namespace Gameplay
