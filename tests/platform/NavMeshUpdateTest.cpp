// A mesh brought up to date with new geometry (NavMesh::Update) carves what was added as an
// obstacle where it can, rasterises the tiles of anything else that changed, and ends as a full
// build of the new geometry would: walkable where that one is, blocked where it is blocked.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/NavMesh.h"
#include "platform/NavMeshGeometry.h"
#include "platform/NavMeshStore.h"

using namespace Platform;

namespace {

Mat4 Box(const Vec3& centre, const Vec3& size) { return glm::scale(glm::translate(Mat4(1.0f), centre), size); }

// The ground, and a leaning post in a corner that gives the tiles head room for what comes.
void AddGround(NavMeshGeometry& g) {
    g.AddBox(Box({0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}));
    g.AddBox(glm::rotate(Box({-18.0f, 2.0f, -18.0f}, {1.0f, 4.0f, 1.0f}), 0.1f, Vec3(1.0f, 0.0f, 0.0f)));
}
// A turret's box, 0.9 m a side and 0.8 m tall, standing on the ground.
void AddTurret(NavMeshGeometry& g, float x, float z) { g.AddBox(Box({x, 0.4f, z}, {0.9f, 0.8f, 0.9f})); }
// A wall across the ground, leaning a little: no upright shape, so it is always rasterised.
void AddLeaningWall(NavMeshGeometry& g) {
    g.AddBox(glm::rotate(Box({0.0f, 1.5f, 6.0f}, {30.0f, 3.0f, 1.0f}), 0.1f, Vec3(1.0f, 0.0f, 0.0f)));
}

// True where the mesh has ground under `point` (within 5 cm).
bool Walkable(const NavMesh& mesh, const Vec3& point) {
    Vec3 onMesh;
    return mesh.FindNearest(point, onMesh) && Math::GroundDistance(onMesh, point) < 0.05f;
}

struct UpdateCase {
    const char* what;
    std::function<void(NavMeshGeometry&)> before, after;
    bool fromStore;  // the mesh read back from a store, its obstacles not yet carved
    int obstacles;   // after the update
    std::vector<Vec3> blocked, open;
};

TEST(NavMeshUpdateTest, AnUpdatedMeshIsTheFullBuildOfWhatChanged) {
    const std::vector<UpdateCase> cases = {
        {"a turret built is carved",
         AddGround, [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, 3, 3); }, false, 1,
         {{3, 0, 3}, {3.7f, 0, 3}}, {{5, 0, 3}, {-3, 0, -3}}},
        {"a turret built on a mesh from the store is carved with the shapes stored",
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, -3, -3); },
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, -3, -3); AddTurret(g, 3, 3); }, true, 2,
         {{3, 0, 3}, {-3, 0, -3}}, {{0, 0, 0}}},
        {"a stored shape gone has its tiles rebuilt",
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, 3, 3); }, AddGround, true, 0,
         {}, {{3, 0, 3}}},
        {"a stored shape in a tile nothing touched stays as stored",
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, -12, -12); },
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, -12, -12); AddTurret(g, 12, 12); }, true, 1,
         {{-12, 0, -12}, {12, 0, 12}}, {{0, 0, 0}}},
        {"a shape gone is carved no more",
         [](NavMeshGeometry& g) { AddGround(g); AddTurret(g, 3, 3); }, AddGround, false, 0,
         {}, {{3, 0, 3}}},
        {"a low step is walked onto, not carved",
         AddGround, [](NavMeshGeometry& g) { AddGround(g); g.AddBox(Box({5, 0.1f, 5}, {4, 0.2f, 4})); }, false, 0,
         {}, {{5, 0.2f, 5}}},
        {"a wall that goes has its tiles rasterised anew",
         [](NavMeshGeometry& g) { AddGround(g); AddLeaningWall(g); }, AddGround, false, 0,
         {}, {{0, 0, 6}, {10, 0, 6}}},
        {"a wall that comes has its tiles rasterised anew",
         AddGround, [](NavMeshGeometry& g) { AddGround(g); AddLeaningWall(g); }, false, 0,
         {{0, 0, 6}, {10, 0, 6}}, {{0, 0, 0}}},
    };
    const NavMeshSettings settings;
    for (const UpdateCase& c : cases) {
        SCOPED_TRACE(c.what);
        NavMeshGeometry before, after;
        c.before(before);
        c.after(after);
        MemoryNavMeshStore store;
        std::unique_ptr<NavMesh> mesh = NavMesh::Obtain(before, settings, &store);
        if (c.fromStore) mesh = NavMesh::Obtain(before, settings, &store);
        ASSERT_TRUE(mesh);
        if (c.fromStore) {
            EXPECT_EQ(store.Loads(), 2);
            EXPECT_EQ(mesh->ObstacleCount(), 0) << "read back, nothing carved yet";
        }
        ASSERT_TRUE(mesh->Update(after, settings));
        EXPECT_EQ(mesh->ObstacleCount(), c.obstacles);
        const auto full = NavMesh::Build(after, settings);
        ASSERT_TRUE(full);
        for (const Vec3& p : c.blocked) {
            EXPECT_FALSE(Walkable(*mesh, p)) << p.x << ", " << p.z;
            EXPECT_FALSE(Walkable(*full, p)) << p.x << ", " << p.z;
        }
        for (const Vec3& p : c.open) {
            EXPECT_TRUE(Walkable(*mesh, p)) << p.x << ", " << p.z;
            EXPECT_TRUE(Walkable(*full, p)) << p.x << ", " << p.z;
        }
    }
}

TEST(NavMeshUpdateTest, WhatTheTilesCannotTakeIsRefused) {
    const NavMeshSettings settings;
    NavMeshGeometry ground;
    AddGround(ground);
    NavMeshSettings wider = settings;
    wider.agentRadius = 0.6f;
    NavMeshGeometry beyond;
    AddGround(beyond);
    // A leaning slab past the ground's edge: it would be rasterised, outside every tile.
    beyond.AddBox(glm::rotate(Box({30.0f, 0.5f, 0.0f}, {4.0f, 1.0f, 4.0f}), 0.1f, Vec3(1.0f, 0.0f, 0.0f)));
    for (const auto& [what, geometry, with] :
         std::vector<std::tuple<const char*, NavMeshGeometry, NavMeshSettings>>{
             {"other settings", ground, wider}, {"a part to rasterise beyond the tiles", beyond, settings},
             {"no geometry", NavMeshGeometry(), settings}}) {
        const auto mesh = NavMesh::Build(ground, settings);
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->Update(geometry, with)) << what;
    }
}

TEST(NavMeshUpdateTest, NothingChangedRebuildsNoTile) {
    const NavMeshSettings settings;
    NavMeshGeometry g;
    AddGround(g);
    AddTurret(g, 3, 3);
    const auto mesh = NavMesh::Build(g, settings);
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->Update(g, settings));
    EXPECT_EQ(mesh->TilesRebuilt(), 0);
    EXPECT_EQ(mesh->ObstacleCount(), 1);
}

}  // namespace
