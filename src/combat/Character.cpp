#include "combat/Character.h"

namespace Gameplay {

void Character::Start() { health = MAX_HEALTH; }

void Character::Setup(Platform::Joystick* value) { joystick = Platform::Ref<Platform::Joystick>(value); }

void Character::Win() {
    regeneration = false;
    won = true;
    StopAllRoutines();
}

void Character::BarrelAttackRequired(bool enabled) { barrelAttackRequired = enabled; }

void Character::SetDamage(int damage) {
    regeneration = false;
    StopAllRoutines();
    health -= damage;
    OnDamaged.Raise(health);
    if (health <= 0) {
        health = 0;
        OnKilled.Raise();
    }
}

}  // namespace Gameplay
