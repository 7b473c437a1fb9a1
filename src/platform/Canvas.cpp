#include "platform/Canvas.h"
#include "platform/TypeBuilder.h"

#include <cmath>

namespace Platform {

void Canvas::SetReferenceResolution(const Vec2& value) {
    if (!(value.x > 0.0f && value.y > 0.0f)) return;
    referenceResolution = value;
    NoteUiChange();
}

float Canvas::ScaleFactor(const Vec2& screenSize) const {
    if (!(screenSize.x > 0.0f && screenSize.y > 0.0f)) return 1.0f;
    // Blend in log space, so that matching halfway between a wide and a tall screen treats
    // doubling one side like halving the other.
    const float logWidth = std::log2(screenSize.x / referenceResolution.x);
    const float logHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Math::Lerp(logWidth, logHeight, matchWidthOrHeight));
}

void Canvas::Describe(TypeBuilder<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution);
    t.Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
    t.Limit([](const Canvas& c, DataIssues& issues) {
        if (!(c.referenceResolution.x > 0.0f && c.referenceResolution.y > 0.0f))
            issues.Fail("/referenceResolution", "a width and a height above zero pixels are expected");
        if (!(c.matchWidthOrHeight >= 0.0f && c.matchWidthOrHeight <= 1.0f))
            issues.Fail("/matchWidthOrHeight", "a fraction from 0 (width) to 1 (height) is expected");
    });
}

}  // namespace Platform
