#pragma once
// What an explosion leaves for the eye: a fireball that swells for a quarter second, smoke
// rising for over a second, debris flying for most of one, a scorch mark fading over several,
// and a shake of the camera that dies out in 0.3 s. The drawer remembers each explosion it saw
// go off (an effect of the Explosion look), so the marks outlive the effect's own object; all of
// it runs on game time, so a pause holds it, and nothing of it reaches the game.
#include <cstdint>
#include <vector>

#include "app/frontend/DrawList.h"

namespace Platform {
class Scene;
}

namespace App {

class ExplosionEffects {
public:
    static constexpr float FIREBALL_SECONDS = 0.25f;
    static constexpr float SMOKE_SECONDS = 1.2f;
    static constexpr float DEBRIS_SECONDS = 0.8f;
    static constexpr float SCORCH_SECONDS = 6.0f;
    static constexpr float SHAKE_SECONDS = 0.3f;
    /// Metres the camera moves at the blast's first instant.
    static constexpr float SHAKE_METRES = 0.15f;

    /// Notes explosions that went off since the last frame and forgets the long-gone ones; a
    /// new scene, or one whose clock went back (a level started again), forgets them all.
    void Update(Platform::Scene& scene);
    /// The fireballs, smoke, debris and scorch marks now, as shapes.
    void AddShapes(std::vector<ShapeItem>& out) const;
    /// How far the camera is shaken now, metres in world space; zero while the game is paused.
    Vec3 Shake() const;

private:
    struct Blast {
        const void* effect;
        double start;
        Vec3 at;
        /// The effect's object scale: a bigger barrel, a bigger blast.
        float scale;
        std::uint32_t seed;
    };
    const Platform::Scene* scene = nullptr;
    double now = 0.0;
    bool paused = false;
    std::vector<Blast> blasts;
};

}  // namespace App
