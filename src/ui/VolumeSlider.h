#pragma once
// A horizontal slider for a value 0..1: pressing or dragging on it sets the value from where the
// pointer is across the widget's laid-out rectangle, shows it as the fill of its bar image and
// raises OnValueChanged. Setting the value from code moves the bar without raising the event.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Image.h"
#include "platform/PointerHandler.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class VolumeSlider : public Platform::Component, public Platform::PointerHandler {
public:
    /// Authored fields: fill (the bar image whose fill shows the value), steps.
    static void Describe(Platform::TypeBuilder<VolumeSlider>& t);

    /// Raised with the new value, 0..1, when the player moves the slider.
    Platform::Event<VolumeSlider, float> OnValueChanged;

    /// The value, 0..1.
    float Value() const { return value; }
    /// Sets the value (clamped, snapped to the steps; NaN ignored) and the bar, without the event.
    void SetValue(float newValue);
    /// The bar image whose fill shows the value, or null.
    Platform::Image* Fill() const { return fill.Get(); }
    void SetFill(Platform::Image* image) { fill = Platform::Ref<Platform::Image>(image); }

    /// The pointer went down on the slider (pixels, y down).
    void OnPointerDown(const Platform::Vec2& position) override { Slide(position); }
    /// The pointer that went down on it moved.
    void OnPointerMove(const Platform::Vec2& position) override;
    void OnPointerUp(const Platform::Vec2& position) override { held = false; }

private:
    void Slide(const Platform::Vec2& position);
    float Snap(float v) const;

    Platform::Ref<Platform::Image> fill;
    int steps = 20;
    float value = 1.0f;
    bool held = false;
};

}  // namespace Gameplay
