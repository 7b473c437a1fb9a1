#pragma once
// The root of a tree of screen widgets. The canvas covers the whole screen; its widgets are
// authored in reference pixels for one reference resolution and scaled with the real screen,
// matching its width, its height or a blend of both.
#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

class Canvas : public Component {
public:
    /// Screen size the widgets were authored for, pixels.
    const Vec2& ReferenceResolution() const { return referenceResolution; }
    /// Ignored unless both sides are positive.
    void SetReferenceResolution(const Vec2& value);
    /// 0 scales with the screen's width, 1 with its height, in between a blend of the two.
    float MatchWidthOrHeight() const { return matchWidthOrHeight; }
    /// Clamped to 0..1.
    void SetMatchWidthOrHeight(float value) {
        matchWidthOrHeight = Math::Clamp01(value);
        NoteUiChange();
    }

    /// Pixels per reference pixel on a screen of `screenSize` pixels; 1 for an empty screen.
    float ScaleFactor(const Vec2& screenSize) const;

    /// Authored fields: referenceResolution, matchWidthOrHeight.
    static void Describe(TypeBuilder<Canvas>& t);

private:
    Vec2 referenceResolution{1080.0f, 1920.0f};
    float matchWidthOrHeight = 0.5f;
};

}  // namespace Platform
