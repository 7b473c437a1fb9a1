#pragma once
// The main scene as both front ends run it: loaded from data/scene.json, ticked a frame at a time.
#include "platform/Scene.h"

namespace App {

struct ScreenSize {
    float width = 1280.0f, height = 720.0f;
};

class MainScene {
public:
    /// Fills `scene` with the main scene; on bad data logs the faults and returns false.
    bool Load(Platform::Scene& scene, const ScreenSize& screen);
    /// Runs one frame of `dt` seconds.
    void Frame(Platform::Scene& scene, float dt);
};

}  // namespace App
