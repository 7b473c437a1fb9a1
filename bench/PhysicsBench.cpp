// Sphere overlap among many colliders: our query against a bare Bullet query on the same world,
// both with the same exact shape tests, so that the figure is the price of our layer alone.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/Physics.h"
#include "platform/Scene.h"
#include "platform/ShapeOverlap.h"

using namespace Platform;

namespace {

constexpr float QUERY_RADIUS = 4.0f;
constexpr int QUERIES = 64;

// A level-like spread of spheres, boxes and capsules over a square whose side grows with the count,
// so that a query meets about a dozen colliders whatever the count.
struct World {
    Scene scene;
    std::vector<Vec3> centres;

    explicit World(int count) {
        const float side = std::sqrt(static_cast<float>(count)) * 2.5f;
        uint32_t seed = 12345u;
        const auto next = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        for (int i = 0; i < count; ++i) {
            Scene::Construction build(scene);
            SceneObject* o = scene.CreateObject("c");
            o->SetPosition(Vec3(next() * side, 0.0f, next() * side));
            o->SetLayer(i % 4 == 0 ? 11 : 0);
            switch (i % 3) {
                case 0: o->AddComponent<SphereCollider>()->SetRadius(0.5f); break;
                case 1: o->AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 2.0f, 1.0f)); break;
                default: o->AddComponent<CapsuleCollider>(); break;
            }
            if (i % 10 == 0) o->GetComponent<Collider>()->SetIsTrigger(true);
        }
        scene.Tick(0.02f);
        for (int i = 0; i < QUERIES; ++i) centres.emplace_back(next() * side, 0.0f, next() * side);
    }
};

// What a bare Bullet query does, with the same narrow phase as ours: broadphase bounds, then per
// candidate the exact test of the two shapes where there is one (spheres, capsules, boxes with
// spheres) and Bullet's contact test for the rest.
struct RawQuery {
    btCollisionWorld& world;
    btSphereShape shape{QUERY_RADIUS};
    btCollisionObject object;
    std::vector<btCollisionObject*> candidates;
    std::vector<const btCollisionObject*> hits;

    explicit RawQuery(btCollisionWorld& w) : world(w) { object.setCollisionShape(&shape); }

    struct Collect : btBroadphaseAabbCallback {
        std::vector<btCollisionObject*>& out;
        explicit Collect(std::vector<btCollisionObject*>& o) : out(o) {}
        bool process(const btBroadphaseProxy* proxy) override {
            out.push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
            return true;
        }
    };
    struct Touch : btCollisionWorld::ContactResultCallback {
        bool touching = false;
        btScalar addSingleResult(btManifoldPoint& p, const btCollisionObjectWrapper*, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            if (p.getDistance() <= 0.0f) touching = true;
            return 0.0f;
        }
    };

    const std::vector<const btCollisionObject*>& Run(const Vec3& c) {
        const btVector3 centre(c.x, c.y, c.z);
        const btVector3 extent(QUERY_RADIUS, QUERY_RADIUS, QUERY_RADIUS);
        object.setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
        candidates.clear();
        hits.clear();
        Collect collect(candidates);
        world.getBroadphase()->aabbTest(centre - extent, centre + extent, collect);
        for (btCollisionObject* candidate : candidates) {
            if (const ShapeOverlap exact = ExactOverlap(object, *candidate); exact != ShapeOverlap::Unknown) {
                if (exact == ShapeOverlap::Touching) hits.push_back(candidate);
                continue;
            }
            Touch touch;
            world.contactPairTest(&object, candidate, touch);
            if (touch.touching) hits.push_back(candidate);
        }
        return hits;
    }
};

// Both queries must find the same colliders, or the comparison means nothing.
bool SameSets(World& w, RawQuery& raw) {
    for (const Vec3& c : w.centres) {
        std::vector<const void*> bare;
        for (const btCollisionObject* o : raw.Run(c)) bare.push_back(o->getUserPointer());
        std::vector<const void*> ours;
        for (const Collider* collider : w.scene.GetPhysics().OverlapSphere(c, QUERY_RADIUS)) ours.push_back(collider);
        std::sort(bare.begin(), bare.end());
        std::sort(ours.begin(), ours.end());
        if (bare != ours) return false;
    }
    return true;
}

void BM_OverlapOurs(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    Physics& physics = w.scene.GetPhysics();
    std::size_t found = 0;
    std::size_t i = 0;
    // The form of the query that fills a kept list, as the bare one keeps its own.
    std::vector<Collider*> result;
    for (auto _ : state) {
        physics.OverlapSphere(w.centres[i++ % w.centres.size()], QUERY_RADIUS, result);
        found += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

void BM_OverlapRawBullet(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    RawQuery raw(w.scene.GetPhysics().BulletWorld());
    if (!SameSets(w, raw)) {
        state.SkipWithError("the two queries disagree");
        return;
    }
    std::size_t found = 0;
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& result = raw.Run(w.centres[i++ % w.centres.size()]);
        found += result.size();
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["hits"] = benchmark::Counter(static_cast<double>(found) / static_cast<double>(state.iterations()));
}

// One physics step with every collider moved a little: the per-step price of a level.
void BM_StepAllMoved(benchmark::State& state) {
    World w(static_cast<int>(state.range(0)));
    std::vector<SceneObject*> roots = w.scene.Roots();
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset > 0.5f ? 0.0f : offset + 0.01f;
        for (SceneObject* o : roots) o->SetLocalPosition(o->LocalPosition() + Vec3(0.0f, 0.0f, offset - 0.25f) * 0.01f);
        w.scene.GetPhysics().Step(0.02f);
    }
}

}  // namespace

BENCHMARK(BM_StepAllMoved)->Arg(1000);
BENCHMARK(BM_OverlapOurs)->Arg(1000);
BENCHMARK(BM_OverlapRawBullet)->Arg(1000);
