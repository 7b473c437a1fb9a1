#pragma once
// One built navigation mesh: the Detour mesh and a query object on it. Built by Recast from a
// triangle soup; owned by the scene's NavigationWorld once installed.
#include <DetourNavMesh.h>

#include <memory>

#include "platform/Math.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

template <class C>
class TypeBuilder;

class NavMeshGeometry;

/// What the mesh is carved for, in metres and degrees.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;

    /// Authored fields: agentRadius, agentHeight, maxClimb (metres), maxSlope (degrees), cellSize, cellHeight.
    static void Describe(TypeBuilder<NavMeshSettings>& t);
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Runs Recast over `geometry` at once. Null when nothing walkable came out of it.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

    /// Half extents (metres) of the box searched around a point to find the mesh under or near it.
    static constexpr float SEARCH_HALF_WIDTH = 2.0f;
    static constexpr float SEARCH_HALF_HEIGHT = 4.0f;

    /// The nearest point of the mesh within the search box around `point`; false when none.
    bool FindNearest(const Vec3& point, Vec3& onMesh) const;
    /// The same, with the polygon the point lies on.
    bool FindNearest(const Vec3& point, Vec3& onMesh, dtPolyRef& polygon) const;
    /// Metres the mesh floats above the surfaces it was built from (Recast lifts its height
    /// detail by one cell); subtract it to stand on the ground.
    float HeightOffset() const { return heightOffset; }
    /// Number of walkable polygons.
    int PolygonCount() const { return polygonCount; }

    dtNavMesh& Detour() const { return *mesh; }
    dtNavMeshQuery& Query() const { return *query; }
    const dtQueryFilter& Filter() const { return *filter; }

private:
    NavMesh();

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    int polygonCount = 0;
    float heightOffset = 0.0f;
};

}  // namespace Platform
