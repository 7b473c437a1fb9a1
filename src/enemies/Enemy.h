#pragma once
// An enemy that runs at the soldier. For now it only takes damage and reports its death;
// running, attacking and the death animation come with the enemy's own work.
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Enemy : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Enemy>& t);

    /// Raised with the enemy itself when a hit brings its health to 0 or below.
    Platform::Event<Enemy, Enemy*> OnKilled;

    /// Takes `damage` hit points; `isBullet` is false for explosions.
    void SetDamage(int damage, bool isBullet);
    /// Halts the enemy where it stands.
    void Stop();

    /// True once a hit brought health to 0 or below.
    bool Killed() const { return killed; }
    /// True once halted.
    bool Stopped() const { return stopped; }
    /// Hit points left; authored.
    int Health() const { return health; }
    void SetHealth(int value) { health = value; }

private:
    int health = 1;
    bool killed = false;
    bool stopped = false;
};

}  // namespace Gameplay
