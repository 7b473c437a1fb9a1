#include "ui/ZeButton.h"

#include "events/GlobalEventRecords.h"
#include "events/GlobalEvents.h"
#include "platform/SceneObject.h"

namespace Gameplay {

void ZeButton::TakeOwnImage() {
    if (!image) image = Platform::Ref<Platform::Image>(Object().GetComponent<Platform::Image>());
}

void ZeButton::Start() {
    TakeOwnImage();
    interactable = true;
}

// A button with no image at all still keeps its flag; only the tint is skipped.
void ZeButton::SetInteractable(bool value) {
    TakeOwnImage();
    interactable = value;
    if (Platform::Image* picture = image.Get()) picture->SetTint(value ? ENABLED_TINT : DISABLED_TINT);
}

// Whoever wants to hear every tap (the sound cues) hears it on the bus, after the button's own listeners.
void ZeButton::Click() {
    if (!interactable) return;
    OnClick.Raise();
    GlobalEvents<OnButtonTap>::Call({});
}

void ZeButton::Describe(Platform::TypeBuilder<ZeButton>& t) { t.Field("image", &ZeButton::image); }

}  // namespace Gameplay
