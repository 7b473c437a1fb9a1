#pragma once
// An explosive barrel of a zone. For now it takes damage once activated and reports its
// explosion; the blast on nearby enemies, the effect and the outline come with the barrel's own work.
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/TypeBuilder.h"

namespace Gameplay {

class Barrel : public Platform::Component {
public:
    /// Authored fields and their limits, for the data loader.
    static void Describe(Platform::TypeBuilder<Barrel>& t);

    /// Raised once when the barrel blows up, before the blast.
    Platform::Event<Barrel> OnDestroyed;

    /// Makes the barrel damageable and tags it as a target.
    void Activate();
    /// Turns the outline on.
    void Highlighting();
    /// Takes `damage` hit points; ignored unless activated and not yet blown up.
    void SetDamage(int damage);
    /// Blows up an activated barrel that has not blown up yet; does nothing otherwise.
    void Destroy();

    /// True once damage is accepted.
    bool Activated() const { return activated; }
    /// True while the outline is on.
    bool IsHighlighting() const { return highlighting; }
    /// True once the barrel has blown up.
    bool Destroyed() const { return destroyed; }
    /// Hit points, authored.
    int Health() const { return health; }
    void SetHealth(int value) { health = value; }

protected:
    void Start() override;

private:
    int health = 1;
    bool activateOnStart = false;
    std::string barrelTag = "Barrel";
    bool activated = false;
    bool destroyed = false;
    bool highlighting = false;
};

}  // namespace Gameplay
