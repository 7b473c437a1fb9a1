#pragma once
// The main scene as both front ends run it: loaded from data/scene.json, ticked a frame at a time.
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/SoundRecipes.h"
#include "platform/Scene.h"

namespace App {

struct ScreenSize {
    float width = 1280.0f, height = 720.0f;
};

class MainScene {
public:
    /// The main scene's file under the data folder.
    static constexpr const char* SCENE_FILE = "scene.json";

    /// Fills `scene` with scene.json of the data folder; on bad data logs every fault, one
    /// checker line each, leaves the scene empty and returns false. The main camera is sized
    /// for `screen` (pixels) before the first frame.
    bool Load(Platform::Scene& scene, const ScreenSize& screen);
    /// The data folder to load from (a developer's `--data DIR`); empty: the one
    /// FindDataFolder finds.
    void SetDataFolder(std::filesystem::path folder) { dataFolder = std::move(folder); }
    const std::filesystem::path& DataFolder() const { return dataFolder; }
    /// The same from a given scene file.
    bool LoadFile(Platform::Scene& scene, const std::filesystem::path& file);
    /// Reads the sounds file of the data folder into `sounds`. Every fault is logged (and added
    /// to `faults` when given) and leaves `sounds` as it was (false); a folder without the file
    /// plays silent, with a warning.
    bool LoadSounds(SoundSet& sounds, std::vector<std::string>* faults = nullptr) const;
    /// Runs one frame of `dt` seconds.
    void Frame(Platform::Scene& scene, float dt);

private:
    std::filesystem::path dataFolder;
};

}  // namespace App
