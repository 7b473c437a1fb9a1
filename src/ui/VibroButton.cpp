#include "ui/VibroButton.h"

#include "events/GlobalEventRecords.h"
#include "events/GlobalEvents.h"
#include "platform/Services.h"
#include "progress/Settings.h"

namespace Gameplay {

void VibroButton::ChangeImage() const {
    if (Platform::Image* image = targetImage.Get()) image->SetPicture(Settings::VibrationEnabled() ? onImage : offImage);
}

// Only switching on buzzes: the player feels what he just turned on, and switching off stays quiet.
void VibroButton::Click() {
    Settings::SetVibrationEnabled(!Settings::VibrationEnabled());
    ChangeImage();
    if (Settings::VibrationEnabled()) Platform::Services::Get().haptics->Play(Platform::HapticType::LightImpact);
    OnChanged.Raise(Settings::VibrationEnabled());
    // It is no ZeButton but taps the same.
    GlobalEvents<OnButtonTap>::Call({});
}

void VibroButton::Describe(Platform::TypeBuilder<VibroButton>& t) {
    t.Field("targetImage", &VibroButton::targetImage);
    t.Field("onImage", &VibroButton::onImage);
    t.Field("offImage", &VibroButton::offImage);
}

}  // namespace Gameplay
