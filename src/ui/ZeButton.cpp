#include "ui/ZeButton.h"

namespace Gameplay {

void ZeButton::Click() {
    if (interactable) OnClick.Raise();
}

}  // namespace Gameplay
