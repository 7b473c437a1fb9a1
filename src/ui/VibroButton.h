#pragma once
// The toggle of the haptic-feedback setting, with one picture for on and one for off.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class VibroButton : public Platform::Component, public Platform::PointerHandler {
public:
    /// Authored fields: targetImage, onImage, offImage (picture names).
    static void Describe(Platform::TypeBuilder<VibroButton>& t);

    /// Raised after each click with the setting as it now is (true: vibration on).
    Platform::Event<VibroButton, bool> OnChanged;

    /// Flips the vibration setting, shows its picture and buzzes lightly when it is now on.
    void Click();
    /// A click routed by the screen input.
    void OnPointerClick(const Platform::Vec2& position) override { Click(); }

    /// Authored links and pictures, for buttons built in code.
    void SetTargetImage(Platform::Image* value) { targetImage = Platform::Ref<Platform::Image>(value); }
    /// Shows the picture of the stored setting again (after it changed elsewhere).
    void Refresh() const { ChangeImage(); }
    void SetPictures(std::string on, std::string off) {
        onImage = std::move(on);
        offImage = std::move(off);
    }

protected:
    // Shows the picture of the stored setting.
    void Start() override { ChangeImage(); }

private:
    void ChangeImage() const;

    Platform::Ref<Platform::Image> targetImage;
    std::string onImage;
    std::string offImage;
};

}  // namespace Gameplay
