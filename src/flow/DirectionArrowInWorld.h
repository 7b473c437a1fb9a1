#pragma once
// An arrow placed in the level that shows the player where to go: hidden from its first frame,
// it pops in and out on request.
#include "platform/Component.h"

namespace Gameplay {

class DirectionArrowInWorld : public Platform::Component {
public:
    /// Seconds one pop in or out takes.
    static constexpr float POP_SECONDS = 0.35f;

    /// Grows the arrow to scale one (true) or shrinks it to zero (false) over 0.35 s, from
    /// wherever an earlier pop left it; of two calls the later decides the end.
    void Enable(bool enabled);

protected:
    void Start() override;
};

}  // namespace Gameplay
