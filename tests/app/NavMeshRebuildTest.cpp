// The mesh brought up to date after a build phase walks the enemies as a full build would: on
// every shipped level, zone by zone as the game plays it (the zones before cleared and their
// barriers gone, the turrets of this zone and those before built), the straight paths from each
// portal of the zone to where the soldier stands match those of a mesh built anew from the same
// sources with every shape rasterised (turrets, barriers and crates too, where the game's mesh
// carves them as obstacles), and what one reaches the other reaches.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/MainScene.h"
#include "combat/Character.h"
#include "enemies/EnemySpawner.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/Zone.h"
#include "platform/NavMesh.h"
#include "platform/NavMeshGeometry.h"
#include "platform/Navigation.h"
#include "platform/NavigationSurface.h"
#include "platform/RunState.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Math.h"
#include "progress/Constants.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"

namespace {

using Platform::NavMesh;
using Platform::Vec3;

constexpr float FRAME = 1.0f / 60.0f;
// How far a point of one mesh's path may lie off the other mesh's walkable ground (metres). An
// obstacle is its box grown by the agent's radius, marked on every cell it reaches; the full build
// rasterises the box and erodes round it. At a corner the two differ by what the erosion rounds
// off the grown box's square corner (0.5 m x (sqrt 2 - 1) = 0.21 m) and a cell's rounding (0.25 m).
// The polygon search may take the other way round a turret on one mesh (the lengths then differ by
// a few metres): what is checked is that neither mesh lets an enemy walk where the other would
// not, and that what one reaches the other reaches.
constexpr float PATH_TOLERANCE = 0.21f + 0.25f;
// The soldier stands this far from a site's centre when he builds or fights beside it.
constexpr float BESIDE_SITE = 1.6f;

struct Path {
    bool found = false;
    bool complete = false;  // ends on the goal's polygon
    std::vector<Vec3> corners;
};

Path StraightPath(const NavMesh& mesh, const Vec3& from, const Vec3& to) {
    Path path;
    Vec3 start, end;
    dtPolyRef startPoly = 0, endPoly = 0;
    if (!mesh.FindNearest(from, start, startPoly) || !mesh.FindNearest(to, end, endPoly)) return path;
    constexpr int MAX = 1024;
    dtPolyRef polygons[MAX];
    int count = 0;
    // The any-angle search shortcuts with raycasts as the crowd's path optimisation does, so that
    // both meshes give the shortest way, not whichever their polygons' centres favour.
    dtNavMeshQuery& query = mesh.Query();
    dtStatus status = query.initSlicedFindPath(startPoly, endPoly, &start.x, &end.x, &mesh.Filter(), DT_FINDPATH_ANY_ANGLE);
    while (dtStatusInProgress(status)) status = query.updateSlicedFindPath(1 << 16, nullptr);
    if (dtStatusFailed(status) || dtStatusFailed(query.finalizeSlicedFindPath(polygons, &count, MAX)) || count == 0)
        return path;
    path.complete = polygons[count - 1] == endPoly;
    if (!path.complete) mesh.Query().closestPointOnPoly(polygons[count - 1], &to.x, &end.x, nullptr);
    float straight[MAX * 3];
    int corners = 0;
    if (dtStatusFailed(mesh.Query().findStraightPath(&start.x, &end.x, polygons, count, straight, nullptr, nullptr,
                                                     &corners, MAX)))
        return path;
    for (int i = 0; i < corners; ++i) path.corners.emplace_back(straight[i * 3], 0.0f, straight[i * 3 + 2]);
    path.found = !path.corners.empty();
    return path;
}

// The farthest any point of `path` (sampled every 5 cm) lies off the walkable ground of `mesh`.
float FarthestOff(const std::vector<Vec3>& path, const NavMesh& mesh) {
    float farthest = 0.0f;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 from = path[i], to = path[i + 1];
        const int steps = std::max(1, static_cast<int>(glm::length(to - from) / 0.05f));
        for (int s = 0; s <= steps; ++s) {
            const Vec3 p = from + (to - from) * (static_cast<float>(s) / static_cast<float>(steps));
            Vec3 onMesh;
            const float off = mesh.FindNearest(p, onMesh) ? glm::length(Platform::Vec2(onMesh.x - p.x, onMesh.z - p.z)) : 1e9f;
            farthest = std::max(farthest, off);
        }
    }
    return farthest;
}

float Length(const std::vector<Vec3>& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) length += glm::length(path[i] - path[i - 1]);
    return length;
}

// Shows the first level ready to play and lets the others be loaded in its place.
struct ShippedGame {
    std::shared_ptr<Platform::ScriptedKeyboard> keyboard;
    Platform::Scene scene;
    Gameplay::LevelManager* manager = nullptr;

    ShippedGame() {
        keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<Platform::MemoryLog>(), 1);
        Platform::RunStatics::ResetAll();
        App::MainScene main;
        if (!main.Load(scene, App::ScreenSize{})) return;
        scene.Tick(FRAME);
        manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    }
    Gameplay::Level* Load(int entry) {
        Platform::Services::Get().preferences->SetInt(Gameplay::Constants::PreferenceKeyNames::CURRENT_LEVEL_NUMBER,
                                                      entry);
        manager->LoadLevel();
        scene.Tick(FRAME);  // the level's first frame builds its mesh
        return manager->CurrentLevel();
    }
};

// What the zone's turrets add: the model of each site's first type at its first level.
void BuildModels(const Gameplay::Zone& zone) {
    for (const auto& site : zone.Constructions) {
        if (!site || site->ConstructionLevelOptions().empty()) continue;
        const auto& levels = site->ConstructionLevelOptions().front().LevelOptions;
        if (!levels.empty() && levels.front() && levels.front()->Container) levels.front()->Container->SetActive(true);
    }
}

TEST(NavMeshRebuildTest, TheUpdatedMeshWalksAsAFullBuildOnEveryShippedLevel) {
    ShippedGame game;
    ASSERT_TRUE(game.manager);
    int compared = 0, obstacles = 0;
    float worst = 0.0f, longer = 0.0f;
    for (int entry = 0; entry < game.manager->LevelsCount(); ++entry) {
        Gameplay::Level* level = game.Load(entry);
        ASSERT_TRUE(level) << entry;
        auto* surface = level->Object().GetComponent<Platform::NavigationSurface>();
        ASSERT_TRUE(surface) << entry;
        Platform::NavigationWorld& world = game.scene.Navigation();
        const NavMesh* installed = world.Mesh();
        ASSERT_TRUE(installed) << entry;
        const Vec3 start = level->Character()->Object().Position();
        for (int z = 0; z < level->ZonesCount(); ++z) {
            const Gameplay::Zone& zone = *level->Zones()[static_cast<std::size_t>(z)];
            if (z > 0)
                for (const auto& barrier : level->Zones()[static_cast<std::size_t>(z - 1)]->BarriesOfZone)
                    if (barrier) barrier->SetActive(false);  // blown away when the zone before was won
            BuildModels(zone);
            surface->BuildNavMesh();
            const std::string where = "entry " + std::to_string(entry) + ", zone " + std::to_string(z);
            ASSERT_EQ(world.Mesh(), installed) << where << ": brought up to date in place, not built anew";
            const auto full = NavMesh::Build(surface->CollectGeometry(), surface->Settings(), false);
            ASSERT_TRUE(full) << where;
            obstacles = std::max(obstacles, installed->ObstacleCount());
            // Where the soldier stands: where the level starts him and beside each site.
            std::vector<Vec3> soldier = {start};
            for (const auto& site : zone.Constructions)
                if (site)
                    for (const Vec3 side : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
                        soldier.push_back(site->Object().Position() + side * BESIDE_SITE);
            for (const auto& portal : zone.EnemySpawners) {
                if (!portal) continue;
                const Vec3 from = portal->Object().Position();
                for (const Vec3& to : soldier) {
                    const Path updated = StraightPath(*installed, from, to), built = StraightPath(*full, from, to);
                    ASSERT_EQ(updated.found, built.found) << where;
                    if (!built.found) continue;
                    EXPECT_EQ(updated.complete, built.complete) << where << " from " << portal->Object().Name();
                    const float apart = std::max(FarthestOff(updated.corners, *full),
                                                 FarthestOff(built.corners, *installed));
                    EXPECT_LE(apart, PATH_TOLERANCE) << where << " from " << portal->Object().Name();
                    worst = std::max(worst, apart);
                    longer = std::max(longer, std::fabs(Length(updated.corners) - Length(built.corners)));
                    ++compared;
                }
            }
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(obstacles, 0) << "turrets are carved as obstacles";
    std::printf("%d paths compared, at most %.2f m off the other mesh, lengths at most %.2f m apart\n", compared, worst, longer);
}

}  // namespace
