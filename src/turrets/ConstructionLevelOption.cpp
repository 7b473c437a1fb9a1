/*
 * Ties the authored fields of a turret level to their names in data files and checks the values
 * the turret cannot work without. Describe binds the fields first, then adds one limit function
 * that looks at a filled-in option and reports each problem under the path of its field.
 */
#include "turrets/ConstructionLevelOption.h"

#include "platform/DataLimits.h"
#include "platform/ParticleEffect.h"

namespace Gameplay {

void ConstructionLevelOption::Describe(Platform::TypeBuilder<ConstructionLevelOption>& t) {
    t.Field("LevelNumber", &ConstructionLevelOption::LevelNumber);
    t.Field("Price", &ConstructionLevelOption::Price);
    t.Field("Container", &ConstructionLevelOption::Container);
    t.Field("RotatedObject", &ConstructionLevelOption::RotatedObject);
    t.Field("InteractionDistance", &ConstructionLevelOption::InteractionDistance);
    t.Field("Range", &ConstructionLevelOption::Range);
    t.Field("MinDistanceForShoot", &ConstructionLevelOption::MinDistanceForShoot);
    t.Field("TurnSpeed", &ConstructionLevelOption::TurnSpeed);
    t.Field("FireRate", &ConstructionLevelOption::FireRate);
    t.Field("ShootParticleSystem", &ConstructionLevelOption::ShootParticleSystem);
    t.Field("BulletTemplate", &ConstructionLevelOption::BulletTemplate);
    t.Field("BulletSpawnPoint", &ConstructionLevelOption::BulletSpawnPoint);
    // The positive checks are written as !(x > 0) so that NaN, which fails every comparison, is
    // rejected too. A FireRate of 100 still passes and gives a pause of 0.01 s. No check returns
    // early, so one bad field does not hide the next. ShootParticleSystem is left out because a
    // level may have no muzzle effect.
    t.Limit([](const ConstructionLevelOption& o, Platform::DataIssues& issues) {
        // A rate of 0 would mean an endless pause between shots, a turn speed of 0 a turret
        // that never comes round to its target.
        if (!(o.FireRate > 0.0f && o.FireRate <= Platform::DataLimits::MAX_RATE))
            issues.Fail("/FireRate", "a positive rate of fire (shots per second), up to 100, is needed");
        if (!Platform::DataLimits::Within(o.Range, 0.0f, Platform::DataLimits::MAX_EXTENT))
            issues.Fail("/Range", "from 0 to 1000 metres is needed");
        if (!(o.TurnSpeed > 0.0f)) issues.Fail("/TurnSpeed", "a positive turning speed (degrees per second) is needed");
        if (!o.Container) issues.Fail("/Container", "the level's model is required");
        if (!o.RotatedObject) issues.Fail("/RotatedObject", "the part that turns to aim is required");
        if (!o.BulletSpawnPoint) issues.Fail("/BulletSpawnPoint", "the point where shots appear is required");
        if (!o.BulletTemplate) issues.Fail("/BulletTemplate", "the shot template is required");
    });
}

}  // namespace Gameplay
