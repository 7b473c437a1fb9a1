#include "combat/FinishTrigger.h"

namespace Gameplay {

void FinishTrigger::OnTriggerEnter(Platform::Collider& other) {
    // Enemies and shots pass through the finish; only the soldier counts.
    if (other.Object().CompareTag(characterTag)) OnEnter.Raise();
}

void FinishTrigger::Describe(Platform::TypeBuilder<FinishTrigger>& t) { t.Field("characterTag", &FinishTrigger::characterTag); }

}  // namespace Gameplay
