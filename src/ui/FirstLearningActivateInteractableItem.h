#pragma once
// The first tutorial's activation item: the side buttons are grey and do nothing, so the type
// built is always the site's first, and an arrow points at the choose button.
#include "ui/ActivationInteractableItem.h"
#include "ui/LearningArrowInUI.h"

namespace Gameplay {

class FirstLearningActivateInteractableItem : public ActivationInteractableItem {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<FirstLearningActivateInteractableItem>& t);

    /// The base's icon, then the arrow.
    void UpdateCurrentConstructionIcon() override;

    /// The arrow, or null.
    LearningArrowInUI* LearningArrow() const { return learningArrow.Get(); }
    /// Authored arrow, for items built in code.
    void SetLearningArrow(LearningArrowInUI* value) { learningArrow = Platform::Ref<LearningArrowInUI>(value); }

protected:
    /// Replaces the base's first frame: only the choose button listens.
    void Start() override;

private:
    void Handle();

    Platform::Ref<LearningArrowInUI> learningArrow;
};

}  // namespace Gameplay
