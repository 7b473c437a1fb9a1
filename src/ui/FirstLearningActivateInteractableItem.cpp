/*
 * Narrows the activation item to its choose button and ties the arrow to the current type index,
 * checked again after each icon refresh by the base.
 */
#include "ui/FirstLearningActivateInteractableItem.h"

namespace Gameplay {

void FirstLearningActivateInteractableItem::Start() {
    if (leftZeButton) leftZeButton->SetInteractable(false);
    if (rightZeButton) rightZeButton->SetInteractable(false);
    if (chooseZeButton)
        chooseZeButton->OnClick.Subscribe(this, &FirstLearningActivateInteractableItem::ChooseZeButtonOnClick);
}

void FirstLearningActivateInteractableItem::UpdateCurrentConstructionIcon() {
    ActivationInteractableItem::UpdateCurrentConstructionIcon();
    Handle();
}

void FirstLearningActivateInteractableItem::Handle() {
    // Index 0 shows the arrow; another index, such as 1, hides it.
    if (learningArrow) learningArrow->Enable(currentTypeId == 0);
}

void FirstLearningActivateInteractableItem::Describe(Platform::TypeBuilder<FirstLearningActivateInteractableItem>& t) {
    DescribeActivationItem(t);
    t.Field("learningArrow", &FirstLearningActivateInteractableItem::learningArrow);
}

}  // namespace Gameplay
