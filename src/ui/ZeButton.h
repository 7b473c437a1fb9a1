#pragma once
// The game's tap button: a click event, an enabled flag and a grey tint while disabled (over the
// image's authored colour, which stays as authored). The
// restart and continue buttons of the screens and the buttons of the world-anchored items are
// all of this kind.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class ZeButton : public Platform::Component, public Platform::PointerHandler {
public:
    /// Authored fields: image (optional; the image on the button's own object otherwise).
    static void Describe(Platform::TypeBuilder<ZeButton>& t);

    /// Raised when an interactable button is tapped.
    Platform::Event<ZeButton> OnClick;

    /// Sets the enabled flag and tints the image white (enabled: as authored) or grey (disabled:
    /// the authored colour darkened).
    void SetInteractable(bool value);
    /// Whether taps raise OnClick; false until the button's first frame.
    bool Interactable() const { return interactable; }
    /// A tap (press and release) on the button; raises OnClick while interactable, else nothing.
    void Click();
    /// A click routed by the screen input.
    void OnPointerClick(const Platform::Vec2& position) override { Click(); }

    /// The image tinted by the enabled state, or null.
    Platform::Image* Image() const { return image.Get(); }
    /// Points the button at its image, for buttons built in code.
    void SetImage(Platform::Image* value) { image = Platform::Ref<Platform::Image>(value); }

    /// Tint of an enabled button's image.
    static constexpr Platform::Color ENABLED_TINT{1.0f, 1.0f, 1.0f, 1.0f};
    /// Tint of a disabled button's image.
    static constexpr Platform::Color DISABLED_TINT{0.5f, 0.5f, 0.5f, 1.0f};

protected:
    // Enables the button and leaves the tint as it is.
    void Start() override;

private:
    void TakeOwnImage();

    Platform::Ref<Platform::Image> image;
    bool interactable = false;
};

}  // namespace Gameplay
