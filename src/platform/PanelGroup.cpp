#include "platform/PanelGroup.h"

namespace Platform {

void PanelGroup::SetOpacity(float value) {
    // Written this way a NaN from a broken fade reads as invisible, never as garbage.
    opacity = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

float PanelGroup::EffectiveOpacity(const SceneObject& object) {
    float product = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const PanelGroup* g : o->GetComponents<PanelGroup>())
            if (g->Enabled()) product *= g->opacity;
    return product;
}

bool PanelGroup::EffectiveInteractable(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const PanelGroup* g : o->GetComponents<PanelGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

bool PanelGroup::EffectiveBlocksPointerHits(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const PanelGroup* g : o->GetComponents<PanelGroup>())
            if (g->Enabled() && !g->blocksPointerHits) return false;
    return true;
}

}  // namespace Platform
