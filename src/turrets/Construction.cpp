#include "turrets/Construction.h"

namespace Gameplay {

void Construction::Activate(ConstructionType selectedType) {
    if (deactivated || upgrading || activated) return;
    constructionType = selectedType;
    level = 0;
    activated = true;
    OnActivated.Raise(this);
}

void Construction::Deactivate() { deactivated = true; }

}  // namespace Gameplay
