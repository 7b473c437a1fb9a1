#pragma once
// An arrow on a tutorial item that points at the button to press; shown and hidden like any
// fading panel.
#include "ui/CanvasGroupBased.h"

namespace Gameplay {

class LearningArrowInUI : public CanvasGroupBased {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<LearningArrowInUI>& t) { DescribePanel(t); }
};

}  // namespace Gameplay
