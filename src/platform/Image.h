#pragma once
// A picture drawn in its widget's rectangle in its authored colour, times a tint the game sets
// at run time (a button's white when enabled, grey when not), and cut by a fill fraction (bars
// and round timers). The picture is a name the renderer resolves; an empty name draws a plain
// rectangle of the colour.
#include <string>

#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// How a fill fraction below 1 cuts the picture: horizontal fills from the left, vertical from
/// the bottom, radial clockwise from the top.
enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
public:
    /// Name of the picture to draw.
    const std::string& Picture() const { return picture; }
    void SetPicture(std::string value) { picture = std::move(value); }
    /// The authored colour, multiplied with the picture and with the opacity of the panels above.
    const Platform::Color& Color() const { return color; }
    void SetColor(const Platform::Color& value) { color = value; }
    /// A run-time tint over the authored colour: white leaves it as authored, grey darkens it.
    const Platform::Color& Tint() const { return tint; }
    void SetTint(const Platform::Color& value) { tint = value; }
    /// The colour drawn: the authored colour times the tint, channel by channel.
    Platform::Color DrawnColor() const;
    /// Part of the picture drawn, 0..1; values outside are clamped.
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);
    Platform::FillMethod FillMethod() const { return fillMethod; }
    void SetFillMethod(Platform::FillMethod value) { fillMethod = value; }
    /// Whether the image can receive pointer hits (buttons and panels that swallow taps).
    bool PointerTarget() const { return pointerTarget; }
    void SetPointerTarget(bool value) {
        if (value != pointerTarget) NoteUiChange();
        pointerTarget = value;
    }

    /// Authored fields: picture, color, fillAmount, fillMethod, pointerTarget.
    static void Describe(TypeBuilder<Image>& t);

private:
    std::string picture;
    Platform::Color color;
    Platform::Color tint;  // white: not authored, only set by the game
    float fillAmount = 1.0f;
    Platform::FillMethod fillMethod = Platform::FillMethod::Horizontal;
    bool pointerTarget = true;
};

}  // namespace Platform
