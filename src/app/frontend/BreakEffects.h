#pragma once
// What a blown-away barrier leaves for the eye: instead of shrinking out of sight it breaks into
// chunks that fly up and out, tumble, fall to the ground it stood on and fade. A part takes part
// when its material's "_Shatter" float is above zero (the seconds its chunks last); it breaks the
// first frame it is drawn smaller than it has been, whatever made it so, and from then on the
// chunks stand in for it. It reads nothing of the game's rules, only what the drawer draws. All
// of it runs on game time, so a pause holds the chunks in the air.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/frontend/DrawList.h"

namespace Platform {
class MeshRenderer;
class Scene;
struct Liveness;
}  // namespace Platform

namespace App {

class BreakEffects {
public:
    static constexpr const char* SHATTER = "_Shatter";
    /// A part drawn below this share of its largest volume so far has broken.
    static constexpr float BROKEN_VOLUME = 0.9f;

    /// Reads the clock and forgets the chunks that have faded; a new scene, or one whose clock
    /// went back (a level started again), forgets everything. Call once per drawn frame, first.
    void BeginFrame(Platform::Scene& scene);
    /// Watches one shattering part drawn as `item` this frame; false once it has broken, when
    /// its chunks are drawn in its place and the part itself is not.
    bool Watch(const Platform::MeshRenderer& renderer, const ShapeItem& item);
    /// The chunks now, as shapes. Call after every part has been watched.
    void AddShapes(std::vector<ShapeItem>& out);

private:
    struct Part {
        /// The renderer's own liveness: a new renderer at a freed one's address is a new part.
        std::shared_ptr<const Platform::Liveness> life;
        ShapeItem whole;
        float volume = 0.0f;
        bool broken = false;
        std::uint64_t seenFrame = 0;
    };
    struct Break {
        ShapeItem whole;
        double start;
        float seconds;
        std::uint32_t seed;
    };
    const Platform::Scene* scene = nullptr;
    double now = 0.0;
    std::uint64_t frame = 0;
    std::unordered_map<const Platform::MeshRenderer*, Part> parts;
    std::vector<Break> breaks;
};

}  // namespace App
