#pragma once
// The authored settings of a scene's physics world: which layers meet (see LayerMatrix). Placed
// once in the main scene; when it wakes it hands its matrix to the scene's physics, and when it
// goes the world is back to every layer meeting every other.
#include <vector>

#include "platform/Component.h"
#include "platform/LayerMask.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// What one layer meets. With `pairsOnlyWith` empty the layer meets every layer but those in
/// `ignores`; otherwise only those listed there, less `ignores`. The other side's rule applies
/// too: two layers meet only when neither rule excludes the other. Data names the layers (see
/// Layer), so a rule can only name a layer the game knows.
struct LayerRule {
    Layer layer = Layer::Default;
    std::vector<Layer> pairsOnlyWith;
    std::vector<Layer> ignores;

    static void Describe(TypeBuilder<LayerRule>& t);
};

class PhysicsSettings : public Component {
public:
    /// The matrix the rules make.
    LayerMatrix Matrix() const;
    const std::vector<LayerRule>& Layers() const { return layers; }
    /// Takes effect when the component wakes, as the authored rules do.
    void SetLayers(std::vector<LayerRule> value) { layers = std::move(value); }

    /// Authored fields: layers (a list of LayerRule), each layer named once.
    static void Describe(TypeBuilder<PhysicsSettings>& t);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<LayerRule> layers;
};

}  // namespace Platform
