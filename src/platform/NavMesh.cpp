#include "platform/NavMesh.h"

#include "platform/TypeBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/NavMeshGeometry.h"

namespace Platform {

namespace {

constexpr unsigned short WALKABLE_FLAG = 1;
constexpr int QUERY_NODES = 2048;
constexpr int VERTS_PER_POLY = 6;
// A level larger than this many cells a side would overflow Detour's 16-bit vertex grid.
constexpr int MAX_GRID_CELLS = 0xfff0;

// Owners of Recast's intermediate results, freed on every way out of the build.
struct Intermediates {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcContourSet* contours = rcAllocContourSet();
    rcPolyMesh* polys = rcAllocPolyMesh();
    rcPolyMeshDetail* detail = rcAllocPolyMeshDetail();
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeContourSet(contours);
        rcFreePolyMesh(polys);
        rcFreePolyMeshDetail(detail);
    }
    bool Allocated() const { return solid && compact && contours && polys && detail; }
};

// Whole cells in `metres` at `cell` metres a cell, rounded up or down. Authored sizes may be of
// any magnitude, so the count is kept within the grid before it becomes an int.
int Cells(float metres, float cell, bool roundUp) {
    const float cells = roundUp ? std::ceil(metres / cell) : std::floor(metres / cell);
    if (!(cells > 0.0f)) return 0;
    return cells < static_cast<float>(MAX_GRID_CELLS) ? static_cast<int>(cells) : MAX_GRID_CELLS;
}

rcConfig MakeConfig(const NavMeshGeometry& geometry, const NavMeshSettings& s) {
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.02f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 89.0f);
    cfg.walkableHeight = std::max(3, Cells(s.agentHeight, cfg.ch, true));
    cfg.walkableClimb = Cells(s.maxClimb, cfg.ch, false);
    cfg.walkableRadius = Cells(s.agentRadius, cfg.cs, true);
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;      // cells; smaller islands (wall tops, crumbs) are dropped
    cfg.mergeRegionArea = 20 * 20;  // cells
    cfg.maxVertsPerPoly = VERTS_PER_POLY;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(geometry.Vertices().data(), geometry.VertexCount(), cfg.bmin, cfg.bmax);
    // A little head room so that the tallest top still has a cell above it.
    cfg.bmax[1] += cfg.ch * 2.0f;
    // A level too wide for the grid (or of endless size) gets no grid, rather than a count that
    // overflows the int Recast computes it in.
    const float across = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs, along = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
    if (across <= static_cast<float>(MAX_GRID_CELLS) && along <= static_cast<float>(MAX_GRID_CELLS))
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// Steps 1 to 7 of Recast's solo-mesh recipe: rasterise, filter, compact, erode, partition,
// trace contours, build polygons and their height detail.
bool RunRecast(rcContext& ctx, const NavMeshGeometry& geometry, const rcConfig& cfg, Intermediates& r) {
    if (!rcCreateHeightfield(&ctx, *r.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return false;
    std::vector<unsigned char> areas(static_cast<std::size_t>(geometry.TriangleCount()), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, geometry.Vertices().data(), geometry.VertexCount(),
                            geometry.Triangles().data(), geometry.TriangleCount(), areas.data());
    if (!rcRasterizeTriangles(&ctx, geometry.Vertices().data(), geometry.VertexCount(), geometry.Triangles().data(),
                              areas.data(), geometry.TriangleCount(), *r.solid, cfg.walkableClimb))
        return false;
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *r.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *r.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *r.solid, *r.compact)) return false;
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *r.compact)) return false;
    if (!rcBuildDistanceField(&ctx, *r.compact)) return false;
    if (!rcBuildRegions(&ctx, *r.compact, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return false;
    if (!rcBuildContours(&ctx, *r.compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *r.contours)) return false;
    if (!rcBuildPolyMesh(&ctx, *r.contours, cfg.maxVertsPerPoly, *r.polys)) return false;
    if (!rcBuildPolyMeshDetail(&ctx, *r.polys, *r.compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *r.detail))
        return false;
    return r.polys->nverts > 0 && r.polys->npolys > 0;
}

// Step 8: pack the polygons into Detour's tile format. Null on failure; Detour frees it otherwise.
unsigned char* PackTile(const rcPolyMesh& polys, const rcPolyMeshDetail& detail, const NavMeshSettings& s,
                        const rcConfig& cfg, int& size) {
    for (int i = 0; i < polys.npolys; ++i)
        if (polys.areas[i] == RC_WALKABLE_AREA) polys.flags[i] = WALKABLE_FLAG;
    dtNavMeshCreateParams p{};
    p.verts = polys.verts;
    p.vertCount = polys.nverts;
    p.polys = polys.polys;
    p.polyAreas = polys.areas;
    p.polyFlags = polys.flags;
    p.polyCount = polys.npolys;
    p.nvp = polys.nvp;
    p.detailMeshes = detail.meshes;
    p.detailVerts = detail.verts;
    p.detailVertsCount = detail.nverts;
    p.detailTris = detail.tris;
    p.detailTriCount = detail.ntris;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.maxClimb;
    rcVcopy(p.bmin, polys.bmin);
    rcVcopy(p.bmax, polys.bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;
    unsigned char* data = nullptr;
    if (!dtCreateNavMeshData(&p, &data, &size)) return nullptr;
    return data;
}

}  // namespace

NavMesh::NavMesh() : filter(std::make_unique<dtQueryFilter>()) {}

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    if (geometry.Empty()) return nullptr;
    const rcConfig cfg = MakeConfig(geometry, settings);
    if (cfg.width <= 0 || cfg.height <= 0 || cfg.width > MAX_GRID_CELLS || cfg.height > MAX_GRID_CELLS)
        return nullptr;
    rcContext ctx(false);
    Intermediates r;
    if (!r.Allocated() || !RunRecast(ctx, geometry, cfg, r)) return nullptr;
    int size = 0;
    unsigned char* data = PackTile(*r.polys, *r.detail, settings, cfg, size);
    if (!data) return nullptr;

    std::unique_ptr<NavMesh> built(new NavMesh());
    built->mesh = dtAllocNavMesh();
    if (!built->mesh || dtStatusFailed(built->mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (built->mesh) dtFreeNavMesh(built->mesh);
        built->mesh = nullptr;
        dtFree(data);  // the mesh did not take it
        return nullptr;
    }
    built->query = dtAllocNavMeshQuery();
    if (!built->query || dtStatusFailed(built->query->init(built->mesh, QUERY_NODES))) return nullptr;
    built->filter->setIncludeFlags(WALKABLE_FLAG);
    built->polygonCount = r.polys->npolys;
    built->heightOffset = cfg.ch;
    return built;
}

bool NavMesh::FindNearest(const Vec3& point, Vec3& onMesh) const {
    dtPolyRef polygon = 0;
    return FindNearest(point, onMesh, polygon);
}

bool NavMesh::FindNearest(const Vec3& point, Vec3& onMesh, dtPolyRef& polygon) const {
    const float extents[3] = {SEARCH_HALF_WIDTH, SEARCH_HALF_HEIGHT, SEARCH_HALF_WIDTH};
    float nearest[3];
    polygon = 0;
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, filter.get(), &polygon, nearest)) || polygon == 0)
        return false;
    onMesh = Vec3(nearest[0], nearest[1], nearest[2]);
    return true;
}

void NavMeshSettings::Describe(TypeBuilder<NavMeshSettings>& t) {
    t.Field("agentRadius", &NavMeshSettings::agentRadius);
    t.Field("agentHeight", &NavMeshSettings::agentHeight);
    t.Field("maxClimb", &NavMeshSettings::maxClimb);
    t.Field("maxSlope", &NavMeshSettings::maxSlope);
    t.Field("cellSize", &NavMeshSettings::cellSize);
    t.Field("cellHeight", &NavMeshSettings::cellHeight);
    t.Limit([](const NavMeshSettings& n, DataIssues& issues) {
        if (!(n.agentRadius >= 0.0f)) issues.Fail("/agentRadius", "zero or more metres are expected");
        if (!(n.agentHeight > 0.0f)) issues.Fail("/agentHeight", "a height above zero metres is expected");
        if (!(n.maxClimb >= 0.0f)) issues.Fail("/maxClimb", "zero or more metres are expected");
        if (!(n.maxSlope >= 0.0f && n.maxSlope <= 90.0f)) issues.Fail("/maxSlope", "degrees from 0 to 90 are expected");
        if (!(n.cellSize > 0.0f)) issues.Fail("/cellSize", "a size above zero metres is expected");
        if (!(n.cellHeight > 0.0f)) issues.Fail("/cellHeight", "a size above zero metres is expected");
    });
}

}  // namespace Platform
