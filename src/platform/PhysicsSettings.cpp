#include "platform/PhysicsSettings.h"

#include <algorithm>
#include <string>

#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/TypeBuilder.h"

namespace Platform {

namespace {

void CheckLayers(const std::vector<int>& list, const std::string& path, DataIssues& issues) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (LayerMask::Of(list[i]) == 0) issues.Fail(path + "/" + std::to_string(i), "a layer from 0 to 31 is expected");
}

}  // namespace

void LayerRule::Describe(TypeBuilder<LayerRule>& t) {
    t.Field("layer", &LayerRule::layer);
    t.Field("pairsOnlyWith", &LayerRule::pairsOnlyWith);
    t.Field("ignores", &LayerRule::ignores);
    t.Limit([](const LayerRule& r, DataIssues& issues) {
        if (LayerMask::Of(r.layer) == 0) issues.Fail("/layer", "a layer from 0 to 31 is expected");
        CheckLayers(r.pairsOnlyWith, "/pairsOnlyWith", issues);
        CheckLayers(r.ignores, "/ignores", issues);
    });
}

LayerMatrix PhysicsSettings::Matrix() const {
    LayerMatrix matrix;
    for (const LayerRule& rule : layers) {
        for (int other = 0; other < LayerMask::LAYER_COUNT; ++other) {
            const bool listed = std::find(rule.pairsOnlyWith.begin(), rule.pairsOnlyWith.end(), other) !=
                                rule.pairsOnlyWith.end();
            const bool ignored = std::find(rule.ignores.begin(), rule.ignores.end(), other) != rule.ignores.end();
            if (ignored || (!rule.pairsOnlyWith.empty() && !listed)) matrix.Set(rule.layer, other, false);
        }
    }
    return matrix;
}

void PhysicsSettings::Awake() { GetScene().GetPhysics().SetLayerMatrix(Matrix()); }

void PhysicsSettings::OnDestroy() { GetScene().GetPhysics().SetLayerMatrix(LayerMatrix{}); }

void PhysicsSettings::Describe(TypeBuilder<PhysicsSettings>& t) {
    t.Field("layers", &PhysicsSettings::layers);
    t.Limit([](const PhysicsSettings& s, DataIssues& issues) {
        for (std::size_t i = 0; i < s.layers.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (s.layers[j].layer == s.layers[i].layer)
                    issues.Fail("/layers/" + std::to_string(i) + "/layer",
                                "layer " + std::to_string(s.layers[i].layer) + " has a rule already");
    });
}

}  // namespace Platform
