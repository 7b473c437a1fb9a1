#include "platform/Canvas.h"

#include <cmath>

namespace Platform {

void Canvas::SetReferenceResolution(const Vec2& value) {
    if (value.x > 0.0f && value.y > 0.0f) referenceResolution = value;
}

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
    // Blend in log space, so that matching halfway between a wide and a tall screen treats
    // doubling one side like halving the other.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

}  // namespace Platform
