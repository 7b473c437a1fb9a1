/*
 * Clamps the fill fraction, mixes the drawn colour and binds the authored fields, leaving the tint
 * out.
 */
#include "platform/Image.h"
#include "platform/TypeBuilder.h"

namespace Platform {

void Image::SetFillAmount(float value) {
    // Written this way a NaN reads as empty.
    fillAmount = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

Color Image::DrawnColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

void Image::Describe(TypeBuilder<Image>& t) {
    t.Field("picture", &Image::picture);
    t.Field("color", &Image::color);
    t.Field("fillAmount", &Image::fillAmount);
    t.Field("fillMethod", &Image::fillMethod);
    t.Field("pointerTarget", &Image::pointerTarget);
    // Tests the value as authored: 1.5 is reported here, while SetFillAmount would turn it into 1.
    // The negated test also reports a NaN.
    t.Limit([](const Image& i, DataIssues& issues) {
        if (!(i.fillAmount >= 0.0f && i.fillAmount <= 1.0f))
            issues.Fail("/fillAmount", "a fraction from 0 to 1 is expected");
    });
}

}  // namespace Platform
