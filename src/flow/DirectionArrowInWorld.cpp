/*
 * Starts the arrow at scale zero, then tweens it towards one or zero on each request.
 */
#include "flow/DirectionArrowInWorld.h"

#include "platform/Tween.h"

namespace Gameplay {

void DirectionArrowInWorld::Start() { Object().SetLocalScale(Platform::Vec3(0.0f)); }

void DirectionArrowInWorld::Enable(bool enabled) {
    Platform::Tweens::Scale(Object(), Platform::Vec3(enabled ? 1.0f : 0.0f), POP_SECONDS);
}

}  // namespace Gameplay
