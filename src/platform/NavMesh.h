#pragma once
// One built navigation mesh: the Detour mesh and a query object on it. Built by Recast from a
// triangle soup; owned by the scene's NavigationWorld once installed.
#include <DetourNavMesh.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class dtNavMeshQuery;
class dtQueryFilter;

namespace Platform {

template <class C>
class TypeBuilder;

class NavMeshGeometry;
class NavMeshStore;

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
    /// The mesh Build would make, read from `store` when it holds a whole entry for this very
    /// geometry and these settings, else built and saved there. An entry that is stale, cut short
    /// or damaged is never used: the mesh is built again and the entry written anew. A null store
    /// just builds.
    static std::unique_ptr<NavMesh> Obtain(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                           NavMeshStore* store);
    /// What a build depends on, as 32 hex digits: the geometry, the settings, the steps of our
    /// recipe and the navigation library it runs on. Equal keys give equal meshes.
    static std::string BuildKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    /// The mesh as bytes for a store entry under `key`.
    std::vector<unsigned char> ToBytes(std::string_view key) const;
    /// The mesh ToBytes wrote under `key`; null for bytes that are anything else.
    static std::unique_ptr<NavMesh> FromBytes(const std::vector<unsigned char>& bytes, std::string_view key);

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
    // Takes `data` (Detour's tile, allocated with dtAlloc) in every case; false when Detour refuses it.
    bool Install(unsigned char* data, int size, int polygons, float offset);

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtQueryFilter> filter;
    int polygonCount = 0;
    float heightOffset = 0.0f;
};

}  // namespace Platform
