#pragma once
// The soldier the player steers. For now it holds its health, its flags and its events; walking,
// aiming, shooting and regeneration come with the soldier's own work.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Joystick.h"

namespace Gameplay {

class Character : public Platform::Component {
public:
    /// Maximum (and starting) health in hit points.
    static constexpr int MAX_HEALTH = 100;

    /// Raised after every hit with the new health (may be 0 or below).
    Platform::Event<Character, int> OnDamaged;
    /// Raised at each regeneration step with the new health.
    Platform::Event<Character, int> OnHealthRegenerating;
    /// Raised when health reaches 0 or below.
    Platform::Event<Character> OnKilled;

    /// While set the soldier does nothing at all; the controller sets it when a level ends.
    bool Locked = false;
    /// While clear the soldier never aims or fires; the level opens it for each fight.
    bool AllowAttack = false;

    /// Hands the soldier the on-screen joystick he is steered with.
    void Setup(Platform::Joystick* value);
    /// The level reached its finish: the soldier stops fighting and regenerating.
    void Win();
    /// Barrels count as targets even without enemies near them while this is on.
    void BarrelAttackRequired(bool enabled);
    /// Takes `damage` hit points.
    void SetDamage(int damage);

    /// Current health in hit points.
    int Health() const { return health; }
    /// The joystick set by Setup, or null.
    Platform::Joystick* Joystick() const { return joystick.Get(); }
    /// True while barrels count as targets on their own.
    bool IsBarrelAttackRequired() const { return barrelAttackRequired; }
    /// True once Win was called.
    bool HasWon() const { return won; }

protected:
    void Start() override;

private:
    int health = MAX_HEALTH;
    bool barrelAttackRequired = false;
    bool regeneration = false;
    bool won = false;
    Platform::Ref<Platform::Joystick> joystick;
};

}  // namespace Gameplay
