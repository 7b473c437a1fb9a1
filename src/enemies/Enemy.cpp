#include "enemies/Enemy.h"

#include <algorithm>
#include <climits>

#include "platform/Scene.h"

namespace Gameplay {

void Enemy::SetDamage(int damage, bool isBullet) {
    if (killed) return;
    // Counted wide, as the barrel does: authored health and damage must not wrap around.
    const long long left = static_cast<long long>(health) - damage;
    health = static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
    if (health > 0) return;
    killed = true;
    OnKilled.Raise(this);
    Stop();
    GetScene().Destroy(&Object());
}

void Enemy::Stop() { stopped = true; }

void Enemy::Describe(Platform::TypeBuilder<Enemy>& t) { t.Field("health", &Enemy::health); }

}  // namespace Gameplay
