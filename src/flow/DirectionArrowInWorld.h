#pragma once
// An arrow placed in the level that shows the player where to go. For now it appears and
// disappears at once; the 0.35 s pop comes with the tutorial's own work.
#include "platform/Component.h"

namespace Gameplay {

class DirectionArrowInWorld : public Platform::Component {
public:
    /// Shows (scale one) or hides (scale zero) the arrow.
    void Enable(bool enabled) { Object().SetLocalScale(Platform::Vec3(enabled ? 1.0f : 0.0f)); }

protected:
    void Start() override { Object().SetLocalScale(Platform::Vec3(0.0f)); }
};

}  // namespace Gameplay
