/*
 * Holds a group's opacity and two input flags, and combines them for a given object by walking
 * from it up through its parents. The walk is repeated on each query with nothing cached, so a
 * changed value counts from the next query on.
 */
#include "platform/PanelGroup.h"
#include "platform/TypeBuilder.h"

namespace Platform {

void PanelGroup::SetOpacity(float value) {
    // Written this way a NaN from a broken fade reads as invisible, never as garbage.
    opacity = value > 0.0f ? (value < 1.0f ? value : 1.0f) : 0.0f;
}

// Opacity is only drawn; these two change what a press reaches.
void PanelGroup::SetInteractable(bool value) {
    // Setting the value already held reports nothing.
    if (value != interactable) NoteUiChange();
    interactable = value;
}

void PanelGroup::SetBlocksPointerHits(bool value) {
    if (value != blocksPointerHits) NoteUiChange();
    blocksPointerHits = value;
}

float PanelGroup::EffectiveOpacity(const SceneObject& object) {
    float product = 1.0f;
    // With 0.5 on the object and 0.5 on its parent the result is 0.25; with no enabled group it
    // stays 1.
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (const PanelGroup* g : o->GetComponents<PanelGroup>())
            if (g->Enabled()) product *= g->opacity;
    return product;
}

bool PanelGroup::EffectiveInteractable(const SceneObject& object) {
    // One refusing group settles the answer, and no group nearer the object can override it.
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

void PanelGroup::Describe(TypeBuilder<PanelGroup>& t) {
    t.Field("opacity", &PanelGroup::opacity);
    t.Field("interactable", &PanelGroup::interactable);
    t.Field("blocksPointerHits", &PanelGroup::blocksPointerHits);
    t.Limit([](const PanelGroup& p, DataIssues& issues) {
        // Fields are bound to the members, past SetOpacity's clamp. The negated test also catches
        // NaN, which fails both comparisons.
        if (!(p.opacity >= 0.0f && p.opacity <= 1.0f)) issues.Fail("/opacity", "a value from 0 to 1 is expected");
    });
}

}  // namespace Platform
