/*
 * Pairs the concrete combat component classes with text names in the caller's registry.
 */
#include "combat/CombatTypes.h"

#include "combat/Barrel.h"
#include "combat/Bullet.h"
#include "combat/Character.h"
#include "combat/FinishTrigger.h"
#include "combat/Projectile.h"

namespace Gameplay {

void RegisterCombatTypes(Platform::TypeRegistry& registry) {
    // Data files refer to types by these strings, so keep them unchanged when renaming a class.
    registry.AddComponent<Character>("Character");
    registry.AddComponent<Barrel>("Barrel");
    registry.AddComponent<Bullet>("Bullet");
    registry.AddComponent<Projectile>("Projectile");
    registry.AddComponent<FinishTrigger>("FinishTrigger");
}

}  // namespace Gameplay
