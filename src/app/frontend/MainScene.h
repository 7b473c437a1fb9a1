#pragma once
// The main scene as both front ends run it: loaded from data/scene.json, ticked a frame at a time.
#include <filesystem>

#include "platform/Scene.h"

namespace App {

struct ScreenSize {
    float width = 1280.0f, height = 720.0f;
};

class MainScene {
public:
    /// The main scene's file under the data folder.
    static constexpr const char* SCENE_FILE = "scene.json";

    /// Fills `scene` with data/scene.json; on bad data logs every fault, one checker line
    /// each, leaves the scene empty and returns false.
    bool Load(Platform::Scene& scene, const ScreenSize& screen);
    /// The same from a given scene file.
    bool LoadFile(Platform::Scene& scene, const std::filesystem::path& file);
    /// Runs one frame of `dt` seconds.
    void Frame(Platform::Scene& scene, float dt);
};

}  // namespace App
