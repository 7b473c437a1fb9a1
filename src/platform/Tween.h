#pragma once
// Tweens of a scene. (Filled in by the tween work.)

namespace Platform {

class TweenRunner {
public:
    /// Advances every running tween by `dt` seconds of game time.
    void Advance(float dt) {}
};

}  // namespace Platform
