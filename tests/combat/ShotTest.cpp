/*
 * Fires bullets and projectiles through FireShot into a scene stepped by hand, and checks their
 * flight, lifetime, damage and the explosion they leave. The fixture builds targets and shot
 * templates in code. Fire then places the shared muzzle and launches, Run ticks the scene, and the
 * test reads healths, positions and root objects. A shot can be destroyed while the scene runs, so
 * a test that asks whether it is still there holds it in a Ref, not a raw pointer.
 */
#include <gtest/gtest.h>

#include <functional>

#include "combat/Barrel.h"
#include "combat/Bullet.h"
#include "combat/Projectile.h"
#include "combat/Shot.h"
#include "enemies/Enemy.h"
#include "platform/Collider.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"
#include "platform/Services.h"

using namespace Platform;
using namespace Gameplay;

namespace {

// At the usual shot speed of 10 m/s one frame moves a shot 0.2 m.
constexpr float FRAME = 0.02f;

// A template built by a function, so each test shapes its shot or effect in a line.
class CodeTemplate : public ObjectTemplate {
public:
    explicit CodeTemplate(std::function<SceneObject*(Scene&, SceneObject*)> build) : build(std::move(build)) {}
    SceneObject* Build(Scene& scene, SceneObject* parent) const override { return build(scene, parent); }
    const std::string& Source() const override { return source; }

private:
    std::function<SceneObject*(Scene&, SceneObject*)> build;
    std::string source = "test template";
};

class ShotTest : public ::testing::Test {
protected:
    ShotTest() { Services::InstallForTests(); }

    Enemy* MakeEnemy(const Vec3& at, int health = 100) {
        SceneObject* o = scene.CreateObject("Enemy");
        o->SetTag("Enemy");
        o->SetLayer(11);
        o->SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        Enemy* enemy = o->AddComponent<Enemy>();
        enemy->SetHealth(health);
        return enemy;
    }

    // Idle and live barrels differ only in the Activate call, so a difference in damage between
    // them comes from activation alone.
    Barrel* MakeBarrel(const Vec3& at, bool activated, int health = 100) {
        SceneObject* o = scene.CreateObject("Barrel");
        o->SetPosition(at);
        o->AddComponent<SphereCollider>()->SetRadius(0.5f);
        Barrel* barrel = o->AddComponent<Barrel>();
        barrel->SetHealth(health);
        if (activated) barrel->Activate();
        return barrel;
    }

    TemplateRef BulletTemplate(float speed, int damage) {
        // Speed and damage are captured by value, because the template is built after this method
        // has returned.
        return std::make_shared<CodeTemplate>([=](Scene& s, SceneObject* parent) {
            SceneObject* o = s.CreateObject("Bullet", parent);
            o->AddComponent<SphereCollider>()->SetIsTrigger(true);
            Bullet* b = o->AddComponent<Bullet>();
            b->SetSpeed(speed);
            b->SetDamage(damage);
            return o;
        });
    }

    TemplateRef ProjectileTemplate(float speed, int damage, float range) {
        TemplateRef effect = std::make_shared<CodeTemplate>([](Scene& s, SceneObject* parent) {
            SceneObject* o = s.CreateObject("Explosion", parent);
            ParticleEffect* e = o->AddComponent<ParticleEffect>();
            e->SetPlayOnAwake(false);
            e->SetDestroyWhenDone(true);
            return o;
        });
        // The copied effect reference keeps the inner template alive for as long as this outer one
        // exists.
        return std::make_shared<CodeTemplate>([=](Scene& s, SceneObject* parent) {
            SceneObject* o = s.CreateObject("Projectile", parent);
            o->AddComponent<SphereCollider>()->SetIsTrigger(true);
            Projectile* p = o->AddComponent<Projectile>();
            p->SetSpeed(speed);
            p->SetDamage(damage);
            p->SetRangeDefeat(range);
            p->SetExplosionParticleSystem(effect);
            return o;
        });
    }

    // Only the muzzle's position is replaced, so a rotation that a test set beforehand still
    // reaches the shot.
    SceneObject* Fire(const TemplateRef& shot, const Vec3& from, const Vec3& aim) {
        muzzle->SetPosition(from);
        return FireShot(shot, *muzzle, shooterParent, aim);
    }

    void Run(float seconds) {
        // The small margin stops float rounding from adding a tick. A span that is no whole number
        // of frames rounds up: 0.45 s gives 23 ticks, or 0.46 s.
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
    }

    // Looks at root objects only, so an effect parented to the zone would not be counted.
    int CountNamed(const std::string& name) const {
        int n = 0;
        for (SceneObject* o : scene.Roots())
            if (o->Name() == name) ++n;
        return n;
    }

    // Must stay declared before the two objects below, whose initialisers already create them in
    // this scene.
    Scene scene;
    SceneObject* shooterParent = scene.CreateObject("Zone");
    SceneObject* muzzle = scene.CreateObject("Muzzle");
};

TEST_F(ShotTest, FireShotBuildsAtTheMuzzleUnderTheParentAndAims) {
    muzzle->SetRotation(Math::FromEuler({0, 90, 0}));
    SceneObject* shot = Fire(BulletTemplate(10, 5), {1, 2, 3}, {9, 2, 3});
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->Parent(), shooterParent);
    EXPECT_NEAR(glm::distance(shot->Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_NEAR(Math::Angle(shot->Rotation(), muzzle->Rotation()), 0.0f, 1e-3f);
    EXPECT_EQ(shot->GetComponent<Bullet>()->Target(), Vec3(9, 2, 3));
    // Without a template nothing is built and the caller gets null.
    EXPECT_EQ(FireShot(nullptr, *muzzle, shooterParent, {}), nullptr);
}

TEST_F(ShotTest, ABulletThatHitsNothingIsGoneAfterHalfASecondWithinItsReach) {
    // The aim point is 100 m away while half a second at 10 m/s covers 5 m, so only the lifetime
    // can end this flight.
    SceneObject* shot = Fire(BulletTemplate(10, 5), {0, 1, 0}, {0, 1, 100});
    const Ref<SceneObject> watch(shot);
    float farthest = 0.0f;
    for (int frame = 0; frame < 40 && watch; ++frame) {
        scene.Tick(FRAME);
        if (SceneObject* o = watch.Get()) farthest = std::max(farthest, o->Position().z);
        // The margin leaves out the frame in which the time reaches the lifetime, where rounding
        // could decide either way.
        if (scene.GetTime().time < Bullet::LIFETIME - 1e-4) {
            EXPECT_TRUE(watch) << "frame " << frame;
        }
    }
    EXPECT_FALSE(watch);
    EXPECT_LE(farthest, 10.0f * Bullet::LIFETIME + 1e-3f);
}

TEST_F(ShotTest, ABulletHoversAboutItsAimPointAndKeepsItsRotation) {
    muzzle->SetRotation(Math::FromEuler({0, 30, 0}));
    SceneObject* shot = Fire(BulletTemplate(10, 5), {0, 1, 0}, {0, 1, 1});
    // The aim point, 1 m off, is reached after 0.1 s, and the rest of the run shows that the
    // bullet stays near it. One frame can carry it 0.2 m past the point, hence the tolerance
    // below. The run ends before the lifetime does, so the raw pointer still holds.
    Run(0.3f);
    EXPECT_LT(glm::distance(shot->Position(), Vec3(0, 1, 1)), 10.0f * FRAME + 1e-3f);
    EXPECT_NEAR(Math::Angle(shot->Rotation(), Math::FromEuler({0, 30, 0})), 0.0f, 1e-3f);
}

TEST_F(ShotTest, ABulletPassesABarrelThatIsNotActivated) {
    Barrel* barrel = MakeBarrel({0, 1, 2}, false);
    Enemy* enemy = MakeEnemy({0, 1, 4});
    const Ref<SceneObject> shot(Fire(BulletTemplate(10, 30), {0, 1, 0}, {0, 1, 6}));
    Run(0.45f);
    EXPECT_EQ(barrel->Health(), 100);
    EXPECT_EQ(enemy->Health(), 70);
    // The run stops short of the half-second lifetime, so the bullet is gone because of the hit
    // and not because of its age.
    EXPECT_FALSE(shot);
}

TEST_F(ShotTest, ABulletTouchingAnEnemyAndABarrelInOneStepHurtsBoth) {
    // Both centres lie 0.3 m beside the line of flight at the same depth, and both radii are 0.5
    // m, so the bullet meets the two together.
    Enemy* enemy = MakeEnemy({0.3f, 1, 3});
    Barrel* barrel = MakeBarrel({-0.3f, 1, 3}, true);
    Fire(BulletTemplate(10, 30), {0, 1, 0}, {0, 1, 6});
    Run(0.45f);
    EXPECT_EQ(enemy->Health(), 70);
    EXPECT_EQ(barrel->Health(), 70);
}

TEST_F(ShotTest, AProjectileAtAnEmptySpotBlastsOnceAndLeavesTheEffectAboveTheAimPoint) {
    // Distances from the aim point are 1.5, 1.5, 5, 1 and about 1.22 m against a blast range of 2
    // m. Only farOne is out of reach; the idle barrel is within range and is spared for not being
    // activated.
    Enemy* nearOne = MakeEnemy({0, 0, 6.5f});
    Enemy* nearTwo = MakeEnemy({1.5f, 0, 5});
    Enemy* farOne = MakeEnemy({0, 0, 10});
    Barrel* idle = MakeBarrel({-1, 0, 5}, false);
    Barrel* live = MakeBarrel({-1.2f, 0, 4.8f}, true);
    const Ref<SceneObject> shot(Fire(ProjectileTemplate(10, 40, 2.0f), {0, 0, 0}, {0, 0, 5}));
    Run(0.4f);
    EXPECT_TRUE(shot);
    Run(0.2f);  // arrives after 0.5 s
    EXPECT_FALSE(shot);
    EXPECT_EQ(nearOne->Health(), 60);
    EXPECT_EQ(nearTwo->Health(), 60);
    EXPECT_EQ(farOne->Health(), 100);
    EXPECT_EQ(idle->Health(), 100);
    EXPECT_EQ(live->Health(), 60);
    ASSERT_EQ(CountNamed("Explosion"), 1);
    for (SceneObject* o : scene.Roots())
        if (o->Name() == "Explosion") {
            EXPECT_NEAR(glm::distance(o->Position(), Vec3(0, 0.1f, 5)), 0.0f, 1e-4f);
        }
}

TEST_F(ShotTest, AProjectileTouchingAnEnemyOnTheWayBlastsThereOnce) {
    Enemy* inTheWay = MakeEnemy({0, 0, 3}, 100);
    Fire(ProjectileTemplate(10, 40, 1.0f), {0, 0, 0}, {0, 0, 8});
    Run(1.0f);
    // The trigger blast would meet the moved aim point again in the same frame's update.
    EXPECT_EQ(inTheWay->Health(), 60);
    // The full second outlasts the 0.8 s flight to the original aim point, so a second blast there
    // would show up as a second explosion.
    EXPECT_EQ(CountNamed("Explosion"), 1);
}

TEST_F(ShotTest, AnExplosionCopyRemovesItselfWhenItsRunIsOver) {
    // At 100 m/s one frame covers 2 m, so the aim point is reached at once and the remaining time
    // belongs to the effect.
    Fire(ProjectileTemplate(100, 1, 1.0f), {0, 0, 0}, {0, 0, 0.1f});
    Run(0.1f);
    ASSERT_EQ(CountNamed("Explosion"), 1);
    Run(3.0f);
    EXPECT_EQ(CountNamed("Explosion"), 0);
}

}  // namespace
