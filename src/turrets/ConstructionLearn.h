#pragma once
// Marks a tutorial turret site: the item manager gives it the tutorial variant of the activation
// item of its step.
#include "platform/Component.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

/// Which tutorial step a marked site belongs to.
enum class ConstructionLearnType { First = 0, Second = 1 };

class ConstructionLearn : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<ConstructionLearn>& t) {
        t.Field("constructionLearnType", &ConstructionLearn::constructionLearnType);
    }

    /// The tutorial step of this site.
    ConstructionLearnType Type() const { return constructionLearnType; }
    /// Authored step, for sites built in code.
    void SetType(ConstructionLearnType value) { constructionLearnType = value; }

private:
    ConstructionLearnType constructionLearnType = ConstructionLearnType::First;
};

}  // namespace Gameplay
