#include "platform/Image.h"

namespace Platform {

void Image::SetFillAmount(float value) {
    // Written this way a NaN reads as empty.
    fillAmount = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

}  // namespace Platform
