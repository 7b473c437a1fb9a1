#include "combat/Barrel.h"

#include <climits>

#include "platform/Scene.h"

namespace Gameplay {

void Barrel::Start() {
    if (activateOnStart) Activate();
}

void Barrel::Activate() {
    if (activated) return;
    Object().SetTag(barrelTag);
    activated = true;
}

void Barrel::Highlighting() { highlighting = true; }

void Barrel::SetDamage(int damage) {
    if (!activated || destroyed) return;
    // Counted wide so that the "blow up now" damage cannot wrap a small health around.
    const long long left = static_cast<long long>(health) - damage;
    health = left < INT_MIN ? INT_MIN : static_cast<int>(left);
    if (health > 0) return;
    destroyed = true;
    OnDestroyed.Raise();
    GetScene().Destroy(&Object());
}

void Barrel::Destroy() {
    if (!destroyed) SetDamage(INT_MAX);
}

void Barrel::Describe(Platform::TypeBuilder<Barrel>& t) {
    t.Field("activateOnStart", &Barrel::activateOnStart);
    t.Field("health", &Barrel::health);
}

}  // namespace Gameplay
