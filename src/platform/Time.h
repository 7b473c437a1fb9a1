#pragma once
// Game time of a scene, advanced by Scene::Tick.

namespace Platform {

struct Time {
    /// Seconds between two physics steps.
    static constexpr float FIXED_DELTA_TIME = 0.02f;
    /// Longest frame the scene accepts, in seconds; longer frames are cut to it.
    static constexpr float MAX_DELTA_TIME = 1.0f / 3.0f;

    /// Seconds of game time at the start of the current frame.
    double time = 0.0;
    /// Seconds of game time the current frame advanced.
    float deltaTime = 0.0f;
    /// Frames ticked so far; the first frame is 1.
    long frameCount = 0;
    /// Frames per second the front end aims for.
    int targetFrameRate = 60;
};

}  // namespace Platform
