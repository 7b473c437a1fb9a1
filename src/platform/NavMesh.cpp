#include "platform/NavMesh.h"

#include "platform/DataLimits.h"

#include "platform/TypeBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/NavMeshGeometry.h"
#include "platform/NavMeshStore.h"

// The navigation library the build runs on, named by the build system (its files' digests): a new
// library may carve another mesh from the same geometry.
#ifndef NAVMESH_LIBRARY_ID
#define NAVMESH_LIBRARY_ID "unknown"
#endif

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

// Raise whenever the steps above change what comes out of the same geometry and settings, or the
// layout of a stored entry changes: every stored mesh then goes stale.
constexpr std::uint32_t RECIPE_VERSION = 1;
constexpr char ENTRY_MAGIC[8] = {'S', 'Z', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::size_t KEY_DIGITS = 32;

// Two independent 64-bit lanes over the bytes, eight at a time: 128 bits of key, so that two
// different levels never meet under one entry.
class Digest {
public:
    void Add(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (; size >= 8; bytes += 8, size -= 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes, 8);
            Mix(word);
        }
        std::uint64_t tail = 0;
        if (size > 0) std::memcpy(&tail, bytes, size);  // an empty vector may hand over no pointer
        Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
    }
    template <class T>
    void AddValue(const T& value) {
        Add(&value, sizeof value);
    }
    std::uint64_t First() const { return Final(a); }
    std::uint64_t Second() const { return Final(b); }

private:
    void Mix(std::uint64_t word) {
        a = std::rotl(a ^ (word * 0x9E3779B97F4A7C15ull), 31) * 0xBF58476D1CE4E5B9ull;
        b = std::rotl(b + (word ^ 0xD6E8FEB86659FD93ull), 27) * 0x94D049BB133111EBull + 0x2545F4914F6CDD1Dull;
    }
    static std::uint64_t Final(std::uint64_t h) {
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDull;
        h ^= h >> 33;
        h *= 0xC4CEB9FE1A85EC53ull;
        return h ^ (h >> 33);
    }
    std::uint64_t a = 0x243F6A8885A308D3ull;
    std::uint64_t b = 0x13198A2E03707344ull;
};

std::string Hex(std::uint64_t value) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 15; i >= 0; --i, value >>= 4) out[static_cast<std::size_t>(i)] = DIGITS[value & 0xf];
    return out;
}

std::uint64_t Checksum(const unsigned char* data, std::size_t size) {
    Digest d;
    d.Add(data, size);
    return d.First() ^ std::rotl(d.Second(), 17);
}

// A stored entry: this header, then Detour's tile as built.
struct EntryHeader {
    char magic[8];
    std::uint32_t recipe;
    std::int32_t polygonCount;
    char key[KEY_DIGITS];
    float heightOffset;
    std::uint32_t tileSize;
    std::uint64_t tileChecksum;
};

// Detour reads a tile's parts at offsets it computes from the counts in the tile's header and
// trusts them: a tile whose counts need more bytes than it has is refused before Detour sees it.
bool TileFits(const unsigned char* data, std::size_t size) {
    if (size < sizeof(dtMeshHeader)) return false;
    dtMeshHeader h;
    std::memcpy(&h, data, sizeof h);
    if (h.magic != DT_NAVMESH_MAGIC || h.version != DT_NAVMESH_VERSION) return false;
    const int counts[] = {h.vertCount, h.polyCount, h.maxLinkCount, h.detailMeshCount, h.detailVertCount,
                          h.detailTriCount, h.bvNodeCount, h.offMeshConCount};
    for (int c : counts)
        if (c < 0 || c > (1 << 24)) return false;
    const auto align4 = [](std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; };
    const std::uint64_t needed =
        align4(sizeof(dtMeshHeader)) + align4(sizeof(float) * 3 * std::uint64_t(h.vertCount)) +
        align4(sizeof(dtPoly) * std::uint64_t(h.polyCount)) + align4(sizeof(dtLink) * std::uint64_t(h.maxLinkCount)) +
        align4(sizeof(dtPolyDetail) * std::uint64_t(h.detailMeshCount)) +
        align4(sizeof(float) * 3 * std::uint64_t(h.detailVertCount)) + align4(4 * std::uint64_t(h.detailTriCount)) +
        align4(sizeof(dtBVNode) * std::uint64_t(h.bvNodeCount)) +
        align4(sizeof(dtOffMeshConnection) * std::uint64_t(h.offMeshConCount));
    return needed <= size;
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
    // The stated limit on a grid: a wider one would take the memory and the time of many levels.
    if (static_cast<long long>(cfg.width) * cfg.height > DataLimits::MAX_NAV_CELLS) return nullptr;
    rcContext ctx(false);
    Intermediates r;
    if (!r.Allocated() || !RunRecast(ctx, geometry, cfg, r)) return nullptr;
    int size = 0;
    unsigned char* data = PackTile(*r.polys, *r.detail, settings, cfg, size);
    if (!data) return nullptr;

    std::unique_ptr<NavMesh> built(new NavMesh());
    if (!built->Install(data, size, r.polys->npolys, cfg.ch)) return nullptr;
    return built;
}

bool NavMesh::Install(unsigned char* data, int size, int polygons, float offset) {
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        if (mesh) dtFreeNavMesh(mesh);
        mesh = nullptr;
        dtFree(data);  // the mesh did not take it
        return false;
    }
    query = dtAllocNavMeshQuery();
    if (!query || dtStatusFailed(query->init(mesh, QUERY_NODES))) return false;
    filter->setIncludeFlags(WALKABLE_FLAG);
    polygonCount = polygons;
    heightOffset = offset;
    return true;
}

std::string NavMesh::BuildKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    Digest d;
    d.AddValue(RECIPE_VERSION);
    d.AddValue(DT_NAVMESH_VERSION);
    static constexpr char LIBRARY[] = NAVMESH_LIBRARY_ID;
    d.Add(LIBRARY, sizeof LIBRARY);
    const float fields[] = {settings.agentRadius, settings.agentHeight, settings.maxClimb,
                            settings.maxSlope,    settings.cellSize,    settings.cellHeight};
    d.Add(fields, sizeof fields);
    d.AddValue(geometry.Vertices().size());
    d.Add(geometry.Vertices().data(), geometry.Vertices().size() * sizeof(float));
    d.AddValue(geometry.Triangles().size());
    d.Add(geometry.Triangles().data(), geometry.Triangles().size() * sizeof(int));
    return Hex(d.First()) + Hex(d.Second());
}

std::vector<unsigned char> NavMesh::ToBytes(std::string_view key) const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh)->getTile(0);
    if (!tile || !tile->data || tile->dataSize <= 0 || key.size() != KEY_DIGITS) return {};
    EntryHeader header{};
    std::memcpy(header.magic, ENTRY_MAGIC, sizeof header.magic);
    header.recipe = RECIPE_VERSION;
    header.polygonCount = polygonCount;
    std::memcpy(header.key, key.data(), KEY_DIGITS);
    header.heightOffset = heightOffset;
    header.tileSize = static_cast<std::uint32_t>(tile->dataSize);
    header.tileChecksum = Checksum(tile->data, static_cast<std::size_t>(tile->dataSize));
    std::vector<unsigned char> bytes(sizeof header + static_cast<std::size_t>(tile->dataSize));
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, tile->data, static_cast<std::size_t>(tile->dataSize));
    return bytes;
}

std::unique_ptr<NavMesh> NavMesh::FromBytes(const std::vector<unsigned char>& bytes, std::string_view key) {
    EntryHeader header;
    constexpr std::size_t MAX_ENTRY = 1u << 30;  // far beyond any level; keeps sizes within an int
    if (bytes.size() < sizeof header || bytes.size() > MAX_ENTRY || key.size() != KEY_DIGITS) return nullptr;
    std::memcpy(&header, bytes.data(), sizeof header);
    const unsigned char* tile = bytes.data() + sizeof header;
    const std::size_t tileSize = bytes.size() - sizeof header;
    if (std::memcmp(header.magic, ENTRY_MAGIC, sizeof header.magic) != 0 || header.recipe != RECIPE_VERSION ||
        std::memcmp(header.key, key.data(), KEY_DIGITS) != 0 || header.tileSize != tileSize ||
        header.polygonCount <= 0 || !std::isfinite(header.heightOffset) ||
        header.tileChecksum != Checksum(tile, tileSize) || !TileFits(tile, tileSize))
        return nullptr;
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(tileSize), DT_ALLOC_PERM));
    if (!data) return nullptr;
    std::memcpy(data, tile, tileSize);
    std::unique_ptr<NavMesh> loaded(new NavMesh());
    if (!loaded->Install(data, static_cast<int>(tileSize), header.polygonCount, header.heightOffset)) return nullptr;
    return loaded;
}

std::unique_ptr<NavMesh> NavMesh::Obtain(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                         NavMeshStore* store) {
    if (!store) return Build(geometry, settings);
    const std::string key = BuildKey(geometry, settings);
    std::vector<unsigned char> stored;
    if (store->Load(key, stored))
        if (std::unique_ptr<NavMesh> loaded = FromBytes(stored, key)) return loaded;
    std::unique_ptr<NavMesh> built = Build(geometry, settings);
    // Nothing walkable is not stored: it costs nothing to find out again.
    if (built) {
        const std::vector<unsigned char> bytes = built->ToBytes(key);
        if (!bytes.empty()) store->Save(key, bytes);
    }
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
