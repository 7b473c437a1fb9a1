#include "enemies/Enemy.h"

#include "platform/Scene.h"

namespace Gameplay {

void Enemy::SetDamage(int damage, bool isBullet) {
    if (killed) return;
    health -= damage;
    if (health > 0) return;
    killed = true;
    OnKilled.Raise(this);
    Stop();
    GetScene().Destroy(&Object());
}

void Enemy::Stop() { stopped = true; }

void Enemy::Describe(Platform::TypeBuilder<Enemy>& t) { t.Field("health", &Enemy::health); }

}  // namespace Gameplay
