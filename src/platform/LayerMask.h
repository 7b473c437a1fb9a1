#pragma once
// Layer masks for physics queries (one bit per layer, layers 0..31) and the matrix of which
// layers meet in the physics world.
#include <array>
#include <cstdint>
#include <initializer_list>

namespace Platform {

/// A layer as data writes it: by the name the game registered it under (TypeRegistry::AddLayer;
/// the engine names only layer 0, "Default") or by its number. A layer no one named is a fault
/// of the data, so every layer an object or a layer rule names is one the game knows.
enum class Layer : int { Default = 0 };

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

/// Which pairs of layers meet in the physics world: a trigger pairs only with colliders on layers
/// its own layer meets, and a character controller is blocked only by those. Symmetric; every pair
/// meets until told otherwise, and a layer outside 0..31 meets every layer. Queries take a mask
/// of their own and ignore the matrix.
class LayerMatrix {
public:
    constexpr LayerMatrix() { rows.fill(ALL_LAYERS); }

    constexpr bool Meets(int a, int b) const {
        if (LayerMask::Of(a) == 0 || LayerMask::Of(b) == 0) return true;
        return LayerMask::Contains(rows[static_cast<std::size_t>(a)], b);
    }
    /// Sets whether `a` and `b` meet, both ways; ignored for a layer outside 0..31.
    constexpr void Set(int a, int b, bool meet) {
        if (LayerMask::Of(a) == 0 || LayerMask::Of(b) == 0) return;
        Apply(a, b, meet);
        Apply(b, a, meet);
    }
    constexpr bool operator==(const LayerMatrix&) const = default;

private:
    constexpr void Apply(int row, int layer, bool meet) {
        uint32_t& r = rows[static_cast<std::size_t>(row)];
        r = meet ? (r | LayerMask::Of(layer)) : (r & ~LayerMask::Of(layer));
    }
    std::array<uint32_t, LayerMask::LAYER_COUNT> rows{};
};

}  // namespace Platform
