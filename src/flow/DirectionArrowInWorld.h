#pragma once
// An arrow placed in the level that shows the player where to go: hidden from its first frame,
// it pops in and out by a short scale tween.
#include "platform/Component.h"

namespace Gameplay {

class DirectionArrowInWorld : public Platform::Component {
public:
    /// Seconds of the pop in and out.
    static constexpr float SCALE_SECONDS = 0.35f;

    /// Tweens the arrow's scale to one (shown) or zero (hidden) over SCALE_SECONDS; a call during
    /// an earlier tween starts from the current scale, and the later call decides the end.
    void Enable(bool enabled);

protected:
    void Start() override { Object().SetLocalScale(Platform::Vec3(0.0f)); }
};

}  // namespace Gameplay
