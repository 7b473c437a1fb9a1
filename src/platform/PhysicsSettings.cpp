/*
 * Turns the authored layer rules into the matrix that decides which layers meet in the scene's
 * physics world. Waking builds the matrix once and hands it over whole, so rules set later change
 * nothing in the world by themselves. Destruction hands over a default matrix in its place.
 */
#include "platform/PhysicsSettings.h"

#include <algorithm>
#include <string>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Platform {

void LayerRule::Describe(TypeBuilder<LayerRule>& t) {
    t.Field("layer", &LayerRule::layer);
    t.Field("pairsOnlyWith", &LayerRule::pairsOnlyWith);
    t.Field("ignores", &LayerRule::ignores);
}

LayerMatrix PhysicsSettings::Matrix() const {
    // Starts from the default matrix and only clears entries, so the order of the rules makes no
    // difference.
    LayerMatrix matrix;
    for (const LayerRule& rule : layers) {
        for (int number = 0; number < LayerMask::LAYER_COUNT; ++number) {
            const Layer other = static_cast<Layer>(number);
            const bool listed = std::find(rule.pairsOnlyWith.begin(), rule.pairsOnlyWith.end(), other) !=
                                rule.pairsOnlyWith.end();
            const bool ignored = std::find(rule.ignores.begin(), rule.ignores.end(), other) != rule.ignores.end();
            // A rule for layer 2 with `pairsOnlyWith` {3, 4} and `ignores` {4} clears layer 2
            // against every number but 3.
            if (ignored || (!rule.pairsOnlyWith.empty() && !listed))
                matrix.Set(static_cast<int>(rule.layer), number, false);
        }
    }
    return matrix;
}

void PhysicsSettings::Awake() { GetScene().GetPhysics().SetLayerMatrix(Matrix()); }

void PhysicsSettings::OnDestroy() { GetScene().GetPhysics().SetLayerMatrix(LayerMatrix{}); }

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
    t.Field("layers", &PhysicsSettings::layers);
    // Each rule is compared with the earlier ones, so the later duplicate is reported: layers 2,
    // 4, 2 fail at /layers/2/layer.
    t.Limit([](const PhysicsSettings& s, DataIssues& issues) {
        for (std::size_t i = 0; i < s.layers.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (s.layers[j].layer == s.layers[i].layer)
                    issues.Fail("/layers/" + std::to_string(i) + "/layer",
                                "layer " + std::to_string(static_cast<int>(s.layers[i].layer)) + " has a rule already");
    });
}

}  // namespace Platform
