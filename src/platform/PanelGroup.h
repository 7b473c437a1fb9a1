#pragma once
// Settings that apply to every widget under an object: opacity multiplies down the tree,
// interactable and blocks-pointer-hits are true only where every group above says so.
// Fading panels drive these three values.
#include "platform/Component.h"

namespace Platform {

template <class C>
class TypeBuilder;

class PanelGroup : public Component {
public:
    /// 0 invisible .. 1 fully visible; clamped.
    float Opacity() const { return opacity; }
    void SetOpacity(float value);
    /// Whether controls under this group accept input.
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    /// Whether widgets under this group can be hit by the pointer at all; if not, hits fall
    /// through to what lies below.
    bool BlocksPointerHits() const { return blocksPointerHits; }
    void SetBlocksPointerHits(bool value);

    /// Product of the opacities of the enabled groups on `object` and its parents, 0..1.
    static float EffectiveOpacity(const SceneObject& object);
    /// True when no enabled group on `object` or its parents is non-interactable.
    static bool EffectiveInteractable(const SceneObject& object);
    /// True when no enabled group on `object` or its parents lets pointer hits through.
    static bool EffectiveBlocksPointerHits(const SceneObject& object);

    /// Authored fields: opacity, interactable, blocksPointerHits.
    static void Describe(TypeBuilder<PanelGroup>& t);

private:
    float opacity = 1.0f;
    bool interactable = true;
    bool blocksPointerHits = true;
};

}  // namespace Platform
