#pragma once
// One built navigation mesh: a tiled Detour mesh, the tile cache it was built from and a query
// object on it. Built by Recast from a triangle soup, tile by tile; owned by the scene's
// NavigationWorld once installed.
//
// A mesh brought up to date with new geometry (Update) touches only what changed: small upright
// boxes and cylinders that were not there when its tiles were built become tile-cache obstacles
// (only the tiles under them are rebuilt, from their stored layers, in well under a millisecond);
// any other part that came, went or moved has its tiles rasterised anew.
#include <DetourNavMesh.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

class dtNavMeshQuery;
class dtQueryFilter;
class dtTileCache;

namespace Platform {

template <class C>
class TypeBuilder;

class NavMeshGeometry;
class NavMeshStore;
struct NavMeshPart;

/// What the mesh is carved for, in metres and degrees.
struct NavMeshSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float maxClimb = 0.4f;
    float maxSlope = 45.0f;
    float cellSize = 0.25f;
    float cellHeight = 0.1f;

    bool operator==(const NavMeshSettings&) const = default;

    /// Authored fields: agentRadius, agentHeight, maxClimb (metres), maxSlope (degrees), cellSize, cellHeight.
    static void Describe(TypeBuilder<NavMeshSettings>& t);
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// Runs Recast over `geometry` at once, every tile, small shapes carved as obstacles (see
    /// Carvable in the source); with `carveShapes` false every part is rasterised, the reference
    /// the carving is measured against. Null when nothing walkable came out of it.
    static std::unique_ptr<NavMesh> Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                          bool carveShapes = true);
    /// Brings the mesh to `geometry`, which differs from what it was built from by a few parts:
    /// the result is the mesh Build would make of `geometry`, but for the obstacles' corners (see
    /// Update in the source). False when it cannot (other settings, geometry beyond the tiles'
    /// bounds, the tile cache full); the mesh is then unfit and must be replaced by a Build.
    bool Update(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    /// The mesh Build would make, read from `store` when it holds a whole entry for this very
    /// geometry and these settings, else built and saved there. An entry that is stale, cut short
    /// or damaged is never used: the mesh is built again and the entry written anew. A null store
    /// just builds.
    static std::unique_ptr<NavMesh> Obtain(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                           NavMeshStore* store);
    /// What a build depends on, as 32 hex digits: the geometry, the settings, the steps of our
    /// recipe and the navigation library it runs on. Equal keys give equal meshes.
    static std::string BuildKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings);
    /// The mesh as Build made it, as bytes for a store entry under `key`.
    std::vector<unsigned char> ToBytes(std::string_view key) const;
    /// The mesh ToBytes wrote under `key` for `geometry` and `settings`; null for bytes that are
    /// anything else.
    static std::unique_ptr<NavMesh> FromBytes(const std::vector<unsigned char>& bytes, std::string_view key,
                                              const NavMeshGeometry& geometry, const NavMeshSettings& settings);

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
    /// Tile-cache obstacles carved into the mesh (none yet in a mesh just read from a store).
    int ObstacleCount() const { return static_cast<int>(obstacles.size()); }
    /// Tiles the last Update rebuilt (from layers under obstacles, or rasterised anew).
    int TilesRebuilt() const { return tilesRebuilt; }

    dtNavMesh& Detour() const { return *mesh; }
    dtNavMeshQuery& Query() const { return *query; }
    const dtQueryFilter& Filter() const { return *filter; }

    struct Grid;
    struct Pipeline;

private:
    NavMesh();
    // Makes the empty tile cache, mesh and query for `grid`; false when the library refuses.
    bool Init(const Grid& grid);
    // Takes `data` (a compressed layer, allocated with dtAlloc) in every case.
    bool AddLayer(unsigned char* data, int size);
    // Which parts of `geometry` its tiles are rasterised from, by their keys (see PartKey).
    void RememberLayers(const NavMeshGeometry& geometry, const std::vector<int>& layered);
    // Whether `part` is carved as an obstacle, and the box it then marks.
    bool Carvable(const NavMeshPart& part, Vec3& lo, Vec3& hi) const;
    bool Carve(std::uint64_t key, const NavMeshPart& shape, const Vec3& lo, const Vec3& hi);
    // Replaces the layers of tile column (tx, tz) by the `parts` of `geometry` rasterised.
    bool RasteriseColumn(const NavMeshGeometry& geometry, const std::vector<int>& parts, int tx, int tz);
    // Whether `part` (its bounds) changes tile column (tx, tz).
    bool Reaches(const NavMeshPart& part, int tx, int tz) const;
    void CountPolygons();
    // Runs the tile cache until every obstacle request and its tiles are done.
    bool Settle();

    struct LayerPart {
        std::uint64_t key;
        Vec3 min, max;
    };
    struct Obstacle {
        std::uint64_t key;
        unsigned int ref;
        Vec3 min, max;  // what it marks, grown by the agent's radius
    };

    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtTileCache* cache = nullptr;
    std::unique_ptr<Pipeline> pipeline;
    std::unique_ptr<Grid> grid;
    std::unique_ptr<dtQueryFilter> filter;
    NavMeshSettings builtWith;
    std::vector<LayerPart> layerParts;
    std::vector<Obstacle> obstacles;
    std::vector<int> carvedParts;  // as built: indices into the geometry's parts
    // Shapes carved in the tiles a store gave but not yet in the cache (key, bounds it marks).
    std::vector<LayerPart> baked;
    int polygonCount = 0;
    int tilesRebuilt = 0;
    float heightOffset = 0.0f;
};

}  // namespace Platform
