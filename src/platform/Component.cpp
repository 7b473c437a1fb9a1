/*
 * Carries out a component's requests through its object's scene, which runs the hooks, the clock
 * and the routines. The component itself keeps only flags, and the scene reads these to decide
 * what to call or stop.
 */
#include "platform/Component.h"

#include "platform/Scene.h"

namespace Platform {

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    NoteUiChange();
    // On an inactive object, or before Awake, only the flag changes and no hook runs.
    if (!object->ActiveInHierarchy() || !awoken) return;
    if (value) GetScene().EnableComponent(this);
    else GetScene().DisableComponent(this);
}

void Component::NoteUiChange() const {
    if (object) object->GetScene().NoteUiChange();
}

void Component::SetLateUpdateIdle(bool idle) {
    if (idle) {
        idleHooks |= LATE_UPDATE_HOOK;  // the hook's next run drops it
        return;
    }
    if (!(idleHooks & LATE_UPDATE_HOOK)) return;
    // Clears this bit alone: idle hooks 6 (Update and LateUpdate) become 2.
    idleHooks &= static_cast<unsigned char>(~LATE_UPDATE_HOOK);
    // Started and enabled: it joins now (otherwise its start or its next enabling lists it).
    if (object && started && enabledCalled) GetScene().ListHooks(this);
}

float Component::DeltaTime() const { return GetScene().GetTime().deltaTime; }

double Component::GameTime() const { return GetScene().GetTime().time; }

void Component::StartRoutine(Routine routine) {
    // Set before the start, because the routine's body runs at once up to its first wait and may
    // already deactivate the object.
    scheduled = true;
    GetScene().Routines().Start(std::move(routine), this, Life());
}

void Component::StopAllRoutines() { GetScene().Routines().StopAll(this); }

// An interval of 0, as Invoke passes, means a single call.
void Component::RepeatDelegate(Delegate<> fn, float delay, float interval) {
    scheduled = true;
    GetScene().Routines().Repeat(this, Life(), std::move(fn), delay, interval);
}

float Component::SpreadDelay(float interval) { return GetScene().Routines().SpreadDelay(interval); }

// A null `fn` cancels every repeating call of this component.
void Component::CancelDelegate(const Delegate<>* fn) { GetScene().Routines().CancelRepeat(this, fn); }

bool Component::IsInvokingDelegate(const Delegate<>* fn) const { return GetScene().Routines().IsRepeating(this, fn); }

}  // namespace Platform
