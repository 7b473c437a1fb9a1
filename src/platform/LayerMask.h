#pragma once
// Layer masks for physics queries: one bit per layer, layers 0..31.
#include <cstdint>
#include <initializer_list>

namespace Platform {

/// A mask with every layer set: a query with it lists every collider, whatever its layer.
constexpr uint32_t ALL_LAYERS = 0xFFFFFFFFu;

class LayerMask {
public:
    /// Number of layers a mask can hold.
    static constexpr int LAYER_COUNT = 32;

    /// The mask of one layer; a layer outside 0..31 gives the empty mask.
    static constexpr uint32_t Of(int layer) {
        return layer >= 0 && layer < LAYER_COUNT ? (1u << static_cast<unsigned>(layer)) : 0u;
    }
    /// The mask of several layers.
    static constexpr uint32_t Of(std::initializer_list<int> layers) {
        uint32_t mask = 0;
        for (const int layer : layers) mask |= Of(layer);
        return mask;
    }
    /// True when `layer` is in `mask`; a layer outside 0..31 is in no mask.
    static constexpr bool Contains(uint32_t mask, int layer) { return (mask & Of(layer)) != 0; }
};

}  // namespace Platform
