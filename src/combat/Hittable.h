#pragma once
// What shots and blasts hurt: enemies and barrels. A bullet, a projectile or a barrel's blast finds
// the Hittable on the object it reaches and hands it the hit, so combat never needs to know the
// enemy's class; the enemy (enemies/) and the barrel (here) each say what a hit does to them.
#include "platform/Component.h"

namespace Gameplay {

class Hittable : public Platform::Component {
public:
    /// How the hit came: a bullet's touch, or an explosion (projectile, barrel).
    enum class HitBy { Bullet, Blast };

    /// Takes `damage` hit points; what ignores hits (a barrel not yet activated) ignores it.
    virtual void TakeHit(int damage, HitBy by) = 0;
    /// True once hits no longer count: the enemy is killed, the barrel has blown up.
    virtual bool Down() const = 0;
};

}  // namespace Gameplay
