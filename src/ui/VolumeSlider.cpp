/*
 * Turns the pointer's x within the widget's rectangle into a fraction: Slide passes it to
 * SetValue, which stores the snapped result and updates the bar, and Slide then raises the event
 * only if the stored value changed.
 */
#include "ui/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "platform/UiRect.h"

namespace Gameplay {

float VolumeSlider::Snap(float v) const {
    v = std::clamp(v, 0.0f, 1.0f);
    // With 20 steps 0.33 becomes 6.6, rounds to 7 and gives 0.35.
    return steps > 0 ? std::round(v * static_cast<float>(steps)) / static_cast<float>(steps) : v;
}

void VolumeSlider::SetValue(float newValue) {
    // NaN would pass the clamp unchanged.
    if (std::isnan(newValue)) return;
    value = Snap(newValue);
    if (Platform::Image* bar = fill.Get()) bar->SetFillAmount(value);
}

// Hovering over the slider moves the pointer too; only a held press slides.
void VolumeSlider::OnPointerMove(const Platform::Vec2& position) {
    if (held) Slide(position);
}

void VolumeSlider::Slide(const Platform::Vec2& position) {
    held = true;
    const Platform::UiRect* rect = Object().GetComponent<Platform::UiRect>();
    // Without a width there is nothing to divide by; the press still counts as held.
    if (!rect || !(rect->Rect().width > 0.0f)) return;
    const float before = value;
    SetValue((position.x - rect->Rect().x) / rect->Rect().width);
    if (value != before) OnValueChanged.Raise(value);
}

void VolumeSlider::Describe(Platform::TypeBuilder<VolumeSlider>& t) {
    t.Field("fill", &VolumeSlider::fill);
    t.Field("steps", &VolumeSlider::steps);
    t.Limit([](const VolumeSlider& s, Platform::DataIssues& issues) {
        if (s.steps < 0) issues.Fail("/steps", "zero (smooth) or more steps are expected");
    });
}

}  // namespace Gameplay
