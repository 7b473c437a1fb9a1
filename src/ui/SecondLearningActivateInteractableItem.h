#pragma once
// The second tutorial's activation item: the choose button works only once the player has
// stepped to the second type; one arrow shows while the first type is on offer, another while
// the second is.
#include "ui/ActivationInteractableItem.h"
#include "ui/LearningArrowInUI.h"

namespace Gameplay {

class SecondLearningActivateInteractableItem : public ActivationInteractableItem {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<SecondLearningActivateInteractableItem>& t);

    /// Seconds of the arrows' fades.
    static constexpr float ARROW_FADE_SECONDS = 0.35f;

    using ActivationInteractableItem::Enable;
    /// The base's fade over `duration` seconds; a show also sets the button and the arrows.
    void Enable(bool enabled, float duration) override;
    /// The base's icon, then the button and the arrows.
    void UpdateCurrentConstructionIcon() override;

    LearningArrowInUI* FirstLearningArrow() const { return firstLearningArrow.Get(); }
    LearningArrowInUI* SecondLearningArrow() const { return secondLearningArrow.Get(); }
    /// Authored arrows, for items built in code.
    void SetLearningArrows(LearningArrowInUI* first, LearningArrowInUI* second);

private:
    void Handle();

    Platform::Ref<LearningArrowInUI> firstLearningArrow;
    Platform::Ref<LearningArrowInUI> secondLearningArrow;
};

}  // namespace Gameplay
