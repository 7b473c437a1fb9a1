#include "platform/NavigationSurface.h"

#include "platform/DataLimits.h"

#include "platform/TypeBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "platform/Collider.h"
#include "platform/NavMeshGeometry.h"
#include "platform/Navigation.h"
#include "platform/NavigationSource.h"
#include "platform/NavMeshStore.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace Platform {

namespace {

void AddCollider(const Collider& collider, NavMeshGeometry& geometry) {
    const SceneObject& object = collider.Object();
    switch (collider.Shape()) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            const Mat4 m = glm::scale(glm::translate(object.LocalToWorld(), box.Center()), box.Size());
            geometry.AddBox(m);
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            const Vec3 s = glm::abs(object.LossyScale());
            const float radius = sphere.Radius() * std::max({s.x, s.y, s.z});
            geometry.AddCapsule(object.TransformPoint(sphere.Center()), object.Rotation(), radius, 0.0f);
            break;
        }
        case ColliderShape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            const Vec3 s = glm::abs(object.LossyScale());
            const float radius = capsule.Radius() * std::max(s.x, s.z);
            const float halfSegment = capsule.Height() * s.y * 0.5f - radius;
            geometry.AddCapsule(object.TransformPoint(capsule.Center()), object.Rotation(), radius, halfSegment);
            break;
        }
    }
}

// Objects whose destruction is due are left out: they are gone by the end of this frame and
// would stand in the mesh as phantom walls until the next build.
bool Counts(const SceneObject& object) { return object.ActiveInHierarchy() && !object.IsDestroying(); }

void CollectTree(const SceneObject& object, std::unordered_set<const SceneObject*>& visited,
                 NavMeshGeometry& geometry) {
    if (!Counts(object) || !visited.insert(&object).second) return;
    for (const auto& component : object.Components()) {
        const auto* collider = dynamic_cast<const Collider*>(component.get());
        if (collider && collider->Enabled() && !collider->IsTrigger()) AddCollider(*collider, geometry);
    }
    for (const SceneObject* child : object.Children()) CollectTree(*child, visited, geometry);
}

}  // namespace

NavMeshGeometry NavigationSurface::CollectGeometry() const {
    NavMeshGeometry geometry;
    std::unordered_set<const SceneObject*> visited;
    // Depth first, so an outer source covers the sources nested in it once.
    for (const NavigationSource* source : Object().GetComponentsInChildren<NavigationSource>())
        if (source->Enabled() && Counts(source->Object())) CollectTree(source->Object(), visited, geometry);
    return geometry;
}

void NavigationSurface::BuildNavMesh() {
    const NavMeshGeometry geometry = CollectGeometry();
    // A mesh of ours is brought up to date where it changed; only one that cannot be is built anew.
    NavigationWorld& world = GetScene().Navigation();
    if (NavMesh* installed = world.MeshBuiltBy(this)) {
        const bool updated = installed->Update(geometry, settings);
        if (updated) {
            world.MeshChanged();
            return;
        }
    }
    std::unique_ptr<NavMesh> mesh = NavMesh::Obtain(geometry, settings, Services::Get().navMeshes.get());
    // Nothing can walk without one: the reason is worth a line (most often a ground wider than the grid allows).
    if (!mesh && !geometry.Empty()) {
        char cell[32];
        std::snprintf(cell, sizeof cell, "%g", settings.cellSize);
        Log("Navigation: no mesh could be built on " + Object().Name() + " (its ground spans more than " +
            std::to_string(DataLimits::MAX_NAV_CELLS) + " cells of " + cell + " m, or nothing on it is walkable)");
    }
    world.ReplaceMesh(std::move(mesh), this);
}

void NavigationSurface::OnDisable() { GetScene().Navigation().ClearMesh(this); }

void NavigationSurface::Describe(TypeBuilder<NavigationSurface>& t) { t.Field("settings", &NavigationSurface::settings); }

}  // namespace Platform
