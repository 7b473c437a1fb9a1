#include "platform/NavMesh.h"

#include "platform/DataLimits.h"

#include "platform/TypeBuilder.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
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
// A level larger than this many cells a side would overflow Detour's 16-bit vertex grid.
constexpr int MAX_GRID_CELLS = 0xfff0;
// Cells a tile side: 24 m at the shipped 0.25 m, about a level's width. Smaller tiles make an
// obstacle's rebuild cheaper and cut the level into more polygons, whose seams the crowd's
// steering feels.
constexpr int TILE_CELLS = 96;
// Floors a tile may hold one above the other (a bridge over a road is two).
constexpr int MAX_LAYERS = 4;
// Obstacles the tile cache holds at once: far more turrets than a level has.
constexpr int MAX_OBSTACLES = 256;
// A shape's top that erosion leaves smaller than this many cells is no floor to walk onto.
constexpr float MIN_FLOOR_CELLS = 8 * 8;
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
// Bits Detour's 32-bit polygon reference shares between the tile and the polygon in it.
constexpr int TILE_AND_POLYGON_BITS = 22;
// A box turned by whole quarter turns within this share of one is square to the axes.
constexpr float QUARTER_TURN_TOLERANCE = 1e-4f;

// Whole cells in `metres` at `cell` metres a cell, rounded up or down. Authored sizes may be of
// any magnitude, so the count is kept within the grid before it becomes an int.
int Cells(float metres, float cell, bool roundUp) {
    const float cells = roundUp ? std::ceil(metres / cell) : std::floor(metres / cell);
    if (!(cells > 0.0f)) return 0;
    return cells < static_cast<float>(MAX_GRID_CELLS) ? static_cast<int>(cells) : MAX_GRID_CELLS;
}

int CeilLog2(unsigned int n) { return n <= 1 ? 0 : std::bit_width(n - 1); }

// The tile cache's layers, run-length coded: a level's floors are wide and flat, so its grids of
// heights, areas and neighbours are long runs of one byte (a tenth of the size or less). Coded as
// pairs of a run's length (1 to 255) and its byte. A layer that does not decode to exactly its
// grid's size is refused, so a damaged one never reaches the builder.
struct RunLengthCompressor : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return 2 * bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        int out = 0;
        for (int i = 0; i < bufferSize;) {
            int run = 1;
            while (i + run < bufferSize && run < 255 && buffer[i + run] == buffer[i]) ++run;
            if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
            compressed[out++] = static_cast<unsigned char>(run);
            compressed[out++] = buffer[i];
            i += run;
        }
        *compressedSize = out;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        // The builder hands over room for four grids and fills the fourth itself.
        const int expected = maxBufferSize / 4 * 3;
        if (compressedSize < 0 || compressedSize % 2 != 0) return DT_FAILURE | DT_INVALID_PARAM;
        int out = 0;
        for (int i = 0; i < compressedSize; i += 2) {
            const int run = compressed[i];
            if (run == 0 || out + run > expected) return DT_FAILURE | DT_INVALID_PARAM;
            std::memset(buffer + out, compressed[i + 1], static_cast<std::size_t>(run));
            out += run;
        }
        if (out != expected) return DT_FAILURE | DT_INVALID_PARAM;
        *bufferSize = out;
        return DT_SUCCESS;
    }
};

// Every polygon the tile cache builds is walkable ground; counts the tiles built.
struct MarkWalkable : dtTileCacheMeshProcess {
    int built = 0;
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i)
            if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyFlags[i] = WALKABLE_FLAG;
        ++built;
    }
};

// Owners of Recast's intermediate results for one tile, freed on every way out of the build.
struct Intermediates {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* compact = rcAllocCompactHeightfield();
    rcHeightfieldLayerSet* layers = rcAllocHeightfieldLayerSet();
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(compact);
        rcFreeHeightfieldLayerSet(layers);
    }
    bool Allocated() const { return solid && compact && layers; }
};

}  // namespace

struct NavMesh::Pipeline {
    dtTileCacheAlloc alloc;
    RunLengthCompressor compressor;
    MarkWalkable process;
};

// The cells of the whole level and its cut into tiles.
struct NavMesh::Grid {
    rcConfig cfg{};  // the whole level: bounds and voxel sizes
    int border = 0;  // cells a tile reads beyond its edges, so that neighbours agree there
    int tilesX = 0, tilesZ = 0;
    NavMeshSettings settings;

    float TileWidth() const { return static_cast<float>(TILE_CELLS) * cfg.cs; }

    static bool Make(const NavMeshGeometry& geometry, const NavMeshSettings& s, Grid& grid) {
        rcConfig& cfg = grid.cfg;
        cfg = rcConfig{};
        cfg.cs = std::max(s.cellSize, 0.02f);
        cfg.ch = std::max(s.cellHeight, 0.01f);
        cfg.walkableSlopeAngle = std::clamp(s.maxSlope, 0.0f, 89.0f);
        cfg.walkableHeight = std::max(3, Cells(s.agentHeight, cfg.ch, true));
        cfg.walkableClimb = Cells(s.maxClimb, cfg.ch, false);
        cfg.walkableRadius = Cells(s.agentRadius, cfg.cs, true);
        cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
        cfg.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
        cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
        rcCalcBounds(geometry.Vertices().data(), geometry.VertexCount(), cfg.bmin, cfg.bmax);
        // A little head room so that the tallest top still has a cell above it.
        cfg.bmax[1] += cfg.ch * 2.0f;
        grid.settings = s;
        grid.border = cfg.walkableRadius + 3;
        // A layer's side is a byte: the tile and its borders must fit in one.
        if (TILE_CELLS + 2 * grid.border > 255) return false;
        // A level too wide for the grid (or of endless size) gets no grid, rather than a count
        // that overflows the int Recast computes it in.
        const float across = (cfg.bmax[0] - cfg.bmin[0]) / cfg.cs, along = (cfg.bmax[2] - cfg.bmin[2]) / cfg.cs;
        if (!(across <= static_cast<float>(MAX_GRID_CELLS) && along <= static_cast<float>(MAX_GRID_CELLS)))
            return false;
        rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
        if (cfg.width <= 0 || cfg.height <= 0) return false;
        // The stated limit on a grid: a wider one would take the memory and the time of many levels.
        if (static_cast<long long>(cfg.width) * cfg.height > DataLimits::MAX_NAV_CELLS) return false;
        grid.tilesX = (cfg.width + TILE_CELLS - 1) / TILE_CELLS;
        grid.tilesZ = (cfg.height + TILE_CELLS - 1) / TILE_CELLS;
        return true;
    }

    // The tile a point lies in, clamped to the grid.
    int TileX(float x) const { return std::clamp(static_cast<int>(std::floor((x - cfg.bmin[0]) / TileWidth())), 0, tilesX - 1); }
    int TileZ(float z) const { return std::clamp(static_cast<int>(std::floor((z - cfg.bmin[2]) / TileWidth())), 0, tilesZ - 1); }

    // Steps 1 to 5 of Recast's tile-cache recipe for tile (tx, tz): rasterise the `parts` of
    // `geometry` that reach it, filter, compact, erode, cut into layers and
    // pack each for the tile cache. The layers are appended to `out` (allocated with dtAlloc).
    // (Regions are not built here: the tile cache builds its own from the layers.)
    bool BuildLayers(const NavMeshGeometry& geometry, const std::vector<int>& parts, int tx, int tz,
                     dtTileCacheCompressor& compressor, std::vector<std::pair<unsigned char*, int>>& out) const {
        rcConfig tile = cfg;
        tile.borderSize = border;
        tile.tileSize = TILE_CELLS;
        tile.width = tile.height = TILE_CELLS + 2 * border;
        tile.bmin[0] = cfg.bmin[0] + static_cast<float>(tx * TILE_CELLS - border) * cfg.cs;
        tile.bmin[2] = cfg.bmin[2] + static_cast<float>(tz * TILE_CELLS - border) * cfg.cs;
        tile.bmax[0] = tile.bmin[0] + static_cast<float>(tile.width) * cfg.cs;
        tile.bmax[2] = tile.bmin[2] + static_cast<float>(tile.height) * cfg.cs;
        rcContext ctx(false);
        Intermediates r;
        if (!r.Allocated() ||
            !rcCreateHeightfield(&ctx, *r.solid, tile.width, tile.height, tile.bmin, tile.bmax, tile.cs, tile.ch))
            return false;
        std::vector<unsigned char> areas;
        const float* vertices = geometry.Vertices().data();
        for (int index : parts) {
            const NavMeshPart& part = geometry.Parts()[static_cast<std::size_t>(index)];
            if (part.max.x < tile.bmin[0] || part.min.x > tile.bmax[0] || part.max.z < tile.bmin[2] ||
                part.min.z > tile.bmax[2])
                continue;
            const int* triangles = geometry.Triangles().data() + static_cast<std::ptrdiff_t>(part.firstTriangle) * 3;
            areas.assign(static_cast<std::size_t>(part.triangleCount), RC_NULL_AREA);
            rcMarkWalkableTriangles(&ctx, tile.walkableSlopeAngle, vertices, geometry.VertexCount(), triangles,
                                    part.triangleCount, areas.data());
            if (!rcRasterizeTriangles(&ctx, vertices, geometry.VertexCount(), triangles, areas.data(),
                                      part.triangleCount, *r.solid, tile.walkableClimb))
                return false;
        }
        rcFilterLowHangingWalkableObstacles(&ctx, tile.walkableClimb, *r.solid);
        rcFilterLedgeSpans(&ctx, tile.walkableHeight, tile.walkableClimb, *r.solid);
        rcFilterWalkableLowHeightSpans(&ctx, tile.walkableHeight, *r.solid);
        rcCompactHeightfield& chf = *r.compact;
        if (!rcBuildCompactHeightfield(&ctx, tile.walkableHeight, tile.walkableClimb, *r.solid, chf)) return false;
        if (!rcErodeWalkableArea(&ctx, tile.walkableRadius, chf)) return false;
        if (!rcBuildHeightfieldLayers(&ctx, chf, tile.borderSize, tile.walkableHeight, *r.layers)) return false;
        if (r.layers->nlayers > MAX_LAYERS) return false;
        for (int i = 0; i < r.layers->nlayers; ++i) {
            const rcHeightfieldLayer& layer = r.layers->layers[i];
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = tz;
            header.tlayer = i;
            rcVcopy(header.bmin, layer.bmin);
            rcVcopy(header.bmax, layer.bmax);
            header.width = static_cast<unsigned char>(layer.width);
            header.height = static_cast<unsigned char>(layer.height);
            header.minx = static_cast<unsigned char>(layer.minx);
            header.maxx = static_cast<unsigned char>(layer.maxx);
            header.miny = static_cast<unsigned char>(layer.miny);
            header.maxy = static_cast<unsigned char>(layer.maxy);
            header.hmin = static_cast<unsigned short>(layer.hmin);
            header.hmax = static_cast<unsigned short>(layer.hmax);
            unsigned char* data = nullptr;
            int size = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&compressor, &header, layer.heights, layer.areas, layer.cons,
                                                     &data, &size)))
                return false;
            out.emplace_back(data, size);
        }
        return true;
    }

    // Whether a stored layer is one this grid's tiles could have made: a layer the tile cache is
    // handed decodes its grid to a size taken from its header (the codec checks the rest).
    bool LayerFits(const unsigned char* data, std::size_t size) const {
        if (size < sizeof(dtTileCacheLayerHeader)) return false;
        dtTileCacheLayerHeader h;
        std::memcpy(&h, data, sizeof h);
        const int side = TILE_CELLS;  // a layer holds its tile without the borders
        const std::size_t headerSize = (sizeof(dtTileCacheLayerHeader) + 3) & ~std::size_t{3};
        return h.magic == DT_TILECACHE_MAGIC && h.version == DT_TILECACHE_VERSION && h.tx >= 0 && h.tx < tilesX &&
               h.ty >= 0 && h.ty < tilesZ && h.tlayer >= 0 && h.tlayer < MAX_LAYERS && h.width == side &&
               h.height == side && size > headerSize && (size - headerSize) % 2 == 0 &&
               size - headerSize <= static_cast<std::size_t>(side) * side * 3 * 2;
    }
};

namespace {

// Raise whenever the steps above change what comes out of the same geometry and settings, or the
// layout of a stored entry changes: every stored mesh then goes stale.
constexpr std::uint32_t RECIPE_VERSION = 4;
constexpr char ENTRY_MAGIC[8] = {'S', 'Z', 'N', 'A', 'V', 'T', 'C', 'H'};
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

// A stored entry: this header, then the indices of the geometry's parts carved as obstacles (4
// bytes each), then the tile cache's layers and Detour's tiles as built, each as its size (4
// bytes) and its bytes.
struct EntryHeader {
    char magic[8];
    std::uint32_t recipe;
    std::int32_t polygonCount;
    char key[KEY_DIGITS];
    float heightOffset;
    std::uint32_t carvedCount;  // the parts carved as obstacles, by index, lead the payload
    std::uint32_t layerCount;
    std::uint32_t tileCount;
    std::uint32_t payloadSize;
    std::uint64_t payloadChecksum;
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

// What a part is, as far as the mesh can tell: its kind and its vertices. Equal parts are one
// collider, unmoved.
std::uint64_t PartKey(const NavMeshGeometry& geometry, const NavMeshPart& part) {
    Digest d;
    d.AddValue(static_cast<int>(part.kind));
    d.AddValue(part.triangleCount);
    d.Add(geometry.Vertices().data() + static_cast<std::ptrdiff_t>(part.firstVertex) * 3,
          static_cast<std::size_t>(part.vertexCount) * 3 * sizeof(float));
    return d.First() ^ std::rotl(d.Second(), 29);
}

}  // namespace

NavMesh::NavMesh() : filter(std::make_unique<dtQueryFilter>()) { filter->setIncludeFlags(WALKABLE_FLAG); }

NavMesh::~NavMesh() {
    dtFreeNavMeshQuery(query);
    dtFreeTileCache(cache);
    dtFreeNavMesh(mesh);
}

bool NavMesh::Init(const Grid& layout) {
    grid = std::make_unique<Grid>(layout);
    pipeline = std::make_unique<Pipeline>();
    builtWith = layout.settings;
    heightOffset = layout.cfg.ch;  // the layers' heights are the tops of the cells under them
    const rcConfig& cfg = layout.cfg;
    const int maxTiles = layout.tilesX * layout.tilesZ * MAX_LAYERS;

    dtTileCacheParams tc{};
    rcVcopy(tc.orig, cfg.bmin);
    tc.cs = cfg.cs;
    tc.ch = cfg.ch;
    tc.width = tc.height = TILE_CELLS;
    tc.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    tc.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    // In cells the tile cache truncates it back: half a cell over keeps the count exact.
    tc.walkableClimb = (static_cast<float>(cfg.walkableClimb) + 0.5f) * cfg.ch;
    tc.maxSimplificationError = cfg.maxSimplificationError;
    tc.maxTiles = maxTiles;
    tc.maxObstacles = MAX_OBSTACLES;
    cache = dtAllocTileCache();
    if (!cache || dtStatusFailed(cache->init(&tc, &pipeline->alloc, &pipeline->compressor, &pipeline->process)))
        return false;

    const int tileBits = CeilLog2(static_cast<unsigned int>(maxTiles));
    const int polyBits = std::min(TILE_AND_POLYGON_BITS - tileBits, 16);
    if (polyBits < 8) return false;
    dtNavMeshParams np{};
    rcVcopy(np.orig, cfg.bmin);
    np.tileWidth = np.tileHeight = layout.TileWidth();
    np.maxTiles = 1 << tileBits;
    np.maxPolys = 1 << polyBits;
    mesh = dtAllocNavMesh();
    if (!mesh || dtStatusFailed(mesh->init(&np))) return false;
    query = dtAllocNavMeshQuery();
    return query && !dtStatusFailed(query->init(mesh, QUERY_NODES));
}

bool NavMesh::AddLayer(unsigned char* data, int size) {
    if (dtStatusFailed(cache->addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        dtFree(data);  // the cache did not take it
        return false;
    }
    return true;
}

void NavMesh::RememberLayers(const NavMeshGeometry& geometry, const std::vector<int>& layered) {
    layerParts.clear();
    for (int i : layered) {
        const NavMeshPart& part = geometry.Parts()[static_cast<std::size_t>(i)];
        layerParts.push_back({PartKey(geometry, part), part.min, part.max});
    }
}

void NavMesh::CountPolygons() {
    polygonCount = 0;
    const dtNavMesh& detour = *mesh;
    for (int i = 0; i < detour.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = detour.getTile(i); tile && tile->header) polygonCount += tile->header->polyCount;
}

bool NavMesh::Settle() {
    // Each round builds one tile; the cap only stops a library that never reports done.
    for (int round = 0; round <= MAX_OBSTACLES * DT_MAX_TOUCHED_TILES + 64; ++round) {
        bool done = false;
        if (dtStatusFailed(cache->update(0.0f, mesh, &done))) return false;
        if (done) return true;
    }
    return false;
}

// Small shapes are carved into the layers as tile-cache obstacles rather than rasterised, in the
// first build as in every later one: a turret built, a barrier blown away or a crate pushed costs
// the rebuild of the few tiles under it from their stored layers, never a rasterisation. A shape
// is carved when the cache can carve it as rasterising would: an upright box or cylinder, taller
// than a step (a lower one is walked onto), whose top erosion leaves too small to stand on,
// grown by the agent's radius (the layers are eroded already) and reaching few enough tiles for
// the cache to follow. It then marks the floors below its top and within an agent's height under
// its foot. Rasterising erodes round the shape instead, so the two differ at the corners (where
// the erosion rounds off what the grown box keeps square: 0.21 m at the shipped sizes) and by a
// cell's rounding along the sides. Anything else is rasterised, and its tiles rasterised anew
// when it comes, goes or moves.
bool NavMesh::Carvable(const NavMeshPart& part, Vec3& lo, Vec3& hi) const {
    const rcConfig& cfg = grid->cfg;
    const Vec3 half = part.halfExtents;
    const auto eroded = [&cfg](float metres) {
        return std::max(metres / cfg.cs - 2.0f * static_cast<float>(cfg.walkableRadius), 0.0f);
    };
    if (part.kind == NavMeshPart::Kind::Other || !(2.0f * half.y > builtWith.maxClimb) ||
        !(eroded(2.0f * half.x) * eroded(2.0f * half.z) < MIN_FLOOR_CELLS))
        return false;
    const float grow = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    const float below = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    // What it marks: its footprint grown, square to the axes, or round its centre when turned.
    Vec2 reach(half.x, half.z);
    if (part.kind == NavMeshPart::Kind::Box) {
        const float quarters = part.yaw / (0.5f * Math::PI), whole = std::round(quarters);
        if (std::fabs(quarters - whole) >= QUARTER_TURN_TOLERANCE) reach = Vec2(glm::length(reach));
        else if (static_cast<long long>(whole) % 2 != 0) reach = Vec2(half.z, half.x);
    }
    reach += Vec2(grow);
    lo = Vec3(part.centre.x - reach.x, part.min.y - below, part.centre.z - reach.y);
    hi = Vec3(part.centre.x + reach.x, part.max.y, part.centre.z + reach.y);
    dtCompressedTileRef touched[32];
    int touchedCount = 0;
    cache->queryTiles(&lo.x, &hi.x, touched, &touchedCount, 32);
    return touchedCount <= DT_MAX_TOUCHED_TILES;
}

bool NavMesh::Carve(std::uint64_t key, const NavMeshPart& shape, const Vec3& lo, const Vec3& hi) {
    const float grow = static_cast<float>(grid->cfg.walkableRadius) * grid->cfg.cs;
    dtObstacleRef ref = 0;
    const auto add = [&] {
        const float height = hi.y - lo.y;
        if (shape.kind == NavMeshPart::Kind::Cylinder) {
            const float pos[3] = {shape.centre.x, lo.y, shape.centre.z};
            return cache->addObstacle(pos, shape.halfExtents.x + grow, height, &ref);
        }
        // Square to the axes (turned by whole quarters or not at all): the cache's exact box.
        const float quarters = shape.yaw / (0.5f * Math::PI);
        if (std::fabs(quarters - std::round(quarters)) < QUARTER_TURN_TOLERANCE)
            return cache->addBoxObstacle(&lo.x, &hi.x, &ref);
        const float centre[3] = {shape.centre.x, 0.5f * (lo.y + hi.y), shape.centre.z};
        const float half[3] = {shape.halfExtents.x + grow, 0.5f * height, shape.halfExtents.z + grow};
        return cache->addBoxObstacle(centre, half, shape.yaw, &ref);
    };
    dtStatus status = add();
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && Settle()) status = add();
    if (dtStatusFailed(status)) return false;
    obstacles.push_back({key, ref, lo, hi});
    return true;
}

bool NavMesh::RasteriseColumn(const NavMeshGeometry& geometry, const std::vector<int>& parts, int tx, int tz) {
    dtCompressedTileRef old[MAX_LAYERS * 2];
    const int oldCount = cache->getTilesAt(tx, tz, old, MAX_LAYERS * 2);
    for (int i = 0; i < oldCount; ++i)
        if (dtStatusFailed(cache->removeTile(old[i], nullptr, nullptr))) return false;
    std::vector<std::pair<unsigned char*, int>> layers;
    const bool made = grid->BuildLayers(geometry, parts, tx, tz, pipeline->compressor, layers);
    bool added = made;
    for (auto [data, size] : layers) added = AddLayer(data, size) && added;
    return added;
}

std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                        bool carveShapes) {
    if (geometry.Empty()) return nullptr;
    Grid layout;
    if (!Grid::Make(geometry, settings, layout)) return nullptr;
    std::unique_ptr<NavMesh> built(new NavMesh());
    if (!built->Init(layout)) return nullptr;
    // 1. Everything but the small shapes, rasterised tile by tile.
    const auto& parts = geometry.Parts();
    std::vector<int> layered, shapes;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const bool shape = carveShapes && parts[i].kind != NavMeshPart::Kind::Other;
        (shape ? shapes : layered).push_back(static_cast<int>(i));
    }
    for (int tz = 0; tz < layout.tilesZ; ++tz)
        for (int tx = 0; tx < layout.tilesX; ++tx)
            if (!built->RasteriseColumn(geometry, layered, tx, tz)) return nullptr;
    // 2. The small shapes carved; the others rasterised after all, into the tiles they reach.
    std::vector<int> late;
    std::vector<std::pair<Vec3, Vec3>> bounds(parts.size());
    std::erase_if(shapes, [&](int i) {
        const bool carvable = built->Carvable(parts[static_cast<std::size_t>(i)], bounds[i].first, bounds[i].second);
        if (!carvable) late.push_back(i);
        return !carvable;
    });
    if (!late.empty()) {
        layered.insert(layered.end(), late.begin(), late.end());
        std::sort(layered.begin(), layered.end());
        for (int tz = 0; tz < layout.tilesZ; ++tz)
            for (int tx = 0; tx < layout.tilesX; ++tx)
                if (std::any_of(late.begin(), late.end(), [&](int i) { return built->Reaches(parts[static_cast<std::size_t>(i)], tx, tz); }) &&
                    !built->RasteriseColumn(geometry, layered, tx, tz))
                    return nullptr;
    }
    for (int i : shapes)
        if (!built->Carve(PartKey(geometry, parts[static_cast<std::size_t>(i)]), parts[static_cast<std::size_t>(i)],
                          bounds[i].first, bounds[i].second))
            return nullptr;
    if (!built->Settle()) return nullptr;
    // 3. Every tile, with the obstacles over it.
    for (int tz = 0; tz < layout.tilesZ; ++tz)
        for (int tx = 0; tx < layout.tilesX; ++tx)
            if (dtStatusFailed(built->cache->buildNavMeshTilesAt(tx, tz, built->mesh))) return nullptr;
    built->CountPolygons();
    if (built->polygonCount == 0) return nullptr;
    built->RememberLayers(geometry, layered);
    built->carvedParts.assign(shapes.begin(), shapes.end());
    built->tilesRebuilt = built->pipeline->process.built;
    return built;
}

bool NavMesh::Reaches(const NavMeshPart& part, int tx, int tz) const {
    // A tile reads its borders: a part that close to its edge changes it.
    const rcConfig& cfg = grid->cfg;
    const float margin = static_cast<float>(grid->border) * cfg.cs + 0.01f;
    const float x0 = cfg.bmin[0] + static_cast<float>(tx) * grid->TileWidth();
    const float z0 = cfg.bmin[2] + static_cast<float>(tz) * grid->TileWidth();
    return part.max.x + margin >= x0 && part.min.x - margin <= x0 + grid->TileWidth() && part.max.z + margin >= z0 &&
           part.min.z - margin <= z0 + grid->TileWidth();
}

// Update: (1) sort the parts into those the layers hold, obstacles, and parts whose tiles must be
// rasterised anew; (2) remove the obstacles no longer there, and those over tiles about to be
// replaced; (3) replace those tiles' layers; (4) add the new obstacles and the removed ones still
// there; (5) build the replaced tiles. A mesh read from a store holds no obstacle yet: its tiles
// came with its shapes carved, and a shape is carved into the cache only once a tile under it is
// rebuilt (see `baked`).
bool NavMesh::Update(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    tilesRebuilt = 0;
    pipeline->process.built = 0;
    if (!(settings == builtWith) || geometry.Empty()) return false;
    const rcConfig& cfg = grid->cfg;

    // 1. What the layers hold stays; what they held and is gone, or is new and no obstacle,
    // marks its tiles.
    const auto& parts = geometry.Parts();
    std::unordered_map<std::uint64_t, int> held;
    for (const LayerPart& part : layerParts) ++held[part.key];
    std::vector<int> layered;
    std::vector<LayerPart> wanted;  // obstacles, by key and grown bounds
    std::vector<const NavMeshPart*> wantedShapes;
    std::vector<const NavMeshPart*> changed;
    std::vector<NavMeshPart> gone;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const NavMeshPart& part = parts[i];
        const std::uint64_t key = PartKey(geometry, part);
        if (auto it = held.find(key); it != held.end() && it->second > 0) {
            --it->second;
            layered.push_back(static_cast<int>(i));
            continue;
        }
        Vec3 lo, hi;
        if (Carvable(part, lo, hi)) {
            wanted.push_back({key, lo, hi});
            wantedShapes.push_back(&part);
        } else {
            layered.push_back(static_cast<int>(i));
            changed.push_back(&part);
        }
    }
    for (const LayerPart& part : layerParts)
        if (auto it = held.find(part.key); it->second > 0) {
            --it->second;
            NavMeshPart was;
            was.min = part.min;
            was.max = part.max;
            gone.push_back(was);
        }
    for (const NavMeshPart& was : gone) changed.push_back(&was);
    // What is rasterised anew must lie within the tiles' grid (a carved shape may stand anywhere).
    for (const NavMeshPart* part : changed)
        if (!(part->min.x >= cfg.bmin[0] && part->min.y >= cfg.bmin[1] && part->min.z >= cfg.bmin[2] &&
              part->max.x <= cfg.bmax[0] && part->max.y + 2.0f * cfg.ch <= cfg.bmax[1] && part->max.z <= cfg.bmax[2]))
            return false;
    // Tile columns to rasterise anew: those the changed parts reach.
    std::vector<std::pair<int, int>> columns;
    for (const NavMeshPart* part : changed)
        for (int tz = grid->TileZ(part->min.z - 2.0f * cfg.cs * grid->border); tz <= grid->TileZ(part->max.z + 2.0f * cfg.cs * grid->border); ++tz)
            for (int tx = grid->TileX(part->min.x - 2.0f * cfg.cs * grid->border); tx <= grid->TileX(part->max.x + 2.0f * cfg.cs * grid->border); ++tx)
                if (Reaches(*part, tx, tz) && std::find(columns.begin(), columns.end(), std::pair(tx, tz)) == columns.end())
                    columns.emplace_back(tx, tz);
    const auto overColumns = [&](const Vec3& lo, const Vec3& hi) {
        NavMeshPart box;
        box.min = lo;
        box.max = hi;
        return std::any_of(columns.begin(), columns.end(), [&](const auto& c) { return Reaches(box, c.first, c.second); });
    };

    // 2. Obstacles still wanted stay, unless their tiles are replaced; the rest go.
    std::vector<bool> matched(wanted.size(), false);
    std::vector<Obstacle> kept, readd;
    std::vector<std::pair<Vec3, Vec3>> removedBounds;
    bool removed = false;
    for (const Obstacle& o : obstacles) {
        std::size_t w = 0;
        while (w < wanted.size() && (matched[w] || wanted[w].key != o.key)) ++w;
        const bool stays = w < wanted.size();
        if (stays) matched[w] = true;
        if (stays && !overColumns(o.min, o.max)) {
            kept.push_back(o);
            continue;
        }
        if (stays) readd.push_back(o);
        dtStatus status = cache->removeObstacle(o.ref);
        if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL) && Settle()) status = cache->removeObstacle(o.ref);
        if (dtStatusFailed(status)) return false;
        removedBounds.emplace_back(o.min, o.max);
        removed = true;
    }

    // Shapes a store gave the tiles already carved (`baked`): one still there stays as it is,
    // unless a tile under it is rebuilt, which carves it for good (a tile is built from its layers
    // and the obstacles over it alone); one gone has its tiles rebuilt. So the tiles rebuilt are
    // those of what changed, and of the stored shapes that reach them, and so on.
    std::unordered_map<std::uint64_t, int> left;
    for (const LayerPart& b : baked) ++left[b.key];
    std::vector<bool> stillBaked(wanted.size(), false);
    for (std::size_t w = 0; w < wanted.size(); ++w)
        if (auto it = left.find(wanted[w].key); !matched[w] && it != left.end() && it->second > 0) {
            --it->second;
            stillBaked[w] = true;
        }
    std::vector<LayerPart> goneBaked;
    for (const LayerPart& b : baked)
        if (auto it = left.find(b.key); it->second > 0) {
            --it->second;
            goneBaked.push_back(b);
        }
    std::vector<dtCompressedTileRef> rebuilt;
    const auto tilesUnder = [this](const Vec3& lo, const Vec3& hi) {
        std::vector<dtCompressedTileRef> refs(32);
        int count = 0;
        cache->queryTiles(&lo.x, &hi.x, refs.data(), &count, static_cast<int>(refs.size()));
        refs.resize(static_cast<std::size_t>(count));
        return refs;
    };
    const auto rebuild = [&](const Vec3& lo, const Vec3& hi) {
        for (dtCompressedTileRef ref : tilesUnder(lo, hi))
            if (std::find(rebuilt.begin(), rebuilt.end(), ref) == rebuilt.end()) rebuilt.push_back(ref);
    };
    if (!columns.empty()) {
        std::fill(stillBaked.begin(), stillBaked.end(), false);  // their layers change: all carved anew
    } else {
        for (const auto& [lo, hi] : removedBounds) rebuild(lo, hi);
        for (const LayerPart& b : goneBaked) rebuild(b.min, b.max);
        for (std::size_t w = 0; w < wanted.size(); ++w)
            if (!matched[w] && !stillBaked[w]) rebuild(wanted[w].min, wanted[w].max);
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t w = 0; w < wanted.size(); ++w) {
                if (!stillBaked[w]) continue;
                const auto under = tilesUnder(wanted[w].min, wanted[w].max);
                if (std::none_of(under.begin(), under.end(), [&](dtCompressedTileRef r) {
                        return std::find(rebuilt.begin(), rebuilt.end(), r) != rebuilt.end();
                    }))
                    continue;
                stillBaked[w] = false;
                rebuild(wanted[w].min, wanted[w].max);
                grew = true;
            }
        }
    }
    std::vector<LayerPart> stillPending;
    for (std::size_t w = 0; w < wanted.size(); ++w)
        if (stillBaked[w]) stillPending.push_back(wanted[w]);
    bool carving = false;
    for (std::size_t w = 0; w < wanted.size(); ++w) carving = carving || (!matched[w] && !stillBaked[w]);
    if (columns.empty() && !removed && goneBaked.empty() && !carving) return true;  // nothing changed
    if (removed && !Settle()) return false;

    // 3. The changed tiles' layers, rasterised from what the layers now hold.
    for (const auto& [tx, tz] : columns)
        if (!RasteriseColumn(geometry, layered, tx, tz)) return false;

    // 4. Obstacles over the new layers, then the new ones.
    obstacles = std::move(kept);
    std::vector<dtCompressedTileRef> carvedUnder;  // the tiles under what is carved now
    for (std::size_t w = 0; w < wanted.size(); ++w) {
        const auto again = std::find_if(readd.begin(), readd.end(), [&](const Obstacle& o) { return o.key == wanted[w].key; });
        if (matched[w]) {
            if (again == readd.end()) continue;  // kept as it was
            readd.erase(again);
        }
        if (stillBaked[w]) continue;  // carved in the tiles as stored
        if (!Carve(wanted[w].key, *wantedShapes[w], wanted[w].min, wanted[w].max)) return false;
        for (dtCompressedTileRef ref : tilesUnder(wanted[w].min, wanted[w].max)) carvedUnder.push_back(ref);
    }
    baked = std::move(stillPending);
    if (!Settle()) return false;
    // The tiles of stored shapes gone that no obstacle carved now rebuilt after it.
    for (const LayerPart& b : goneBaked)
        for (dtCompressedTileRef ref : tilesUnder(b.min, b.max))
            if (std::find(carvedUnder.begin(), carvedUnder.end(), ref) == carvedUnder.end() &&
                dtStatusFailed(cache->buildNavMeshTile(ref, mesh)))
                return false;

    // 5. The replaced tiles, with every obstacle over them.
    for (const auto& [tx, tz] : columns) {
        const dtMeshTile* old[MAX_LAYERS * 2];
        const int oldCount = static_cast<const dtNavMesh*>(mesh)->getTilesAt(tx, tz, old, MAX_LAYERS * 2);
        for (int i = 0; i < oldCount; ++i) mesh->removeTile(mesh->getTileRef(old[i]), nullptr, nullptr);
        if (dtStatusFailed(cache->buildNavMeshTilesAt(tx, tz, mesh))) return false;
    }
    RememberLayers(geometry, layered);
    CountPolygons();
    tilesRebuilt = pipeline->process.built;
    return polygonCount > 0;
}

std::string NavMesh::BuildKey(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    Digest d;
    d.AddValue(RECIPE_VERSION);
    d.AddValue(DT_NAVMESH_VERSION);
    d.AddValue(DT_TILECACHE_VERSION);
    const int recipe[] = {TILE_CELLS, MAX_LAYERS, MAX_OBSTACLES};
    d.Add(recipe, sizeof recipe);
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
    if (key.size() != KEY_DIGITS || !cache || !mesh) return {};
    EntryHeader header{};
    std::vector<unsigned char> payload;
    const auto append = [&payload](const unsigned char* data, int size) {
        const std::uint32_t n = static_cast<std::uint32_t>(size);
        const unsigned char* sizeBytes = reinterpret_cast<const unsigned char*>(&n);
        payload.insert(payload.end(), sizeBytes, sizeBytes + sizeof n);
        payload.insert(payload.end(), data, data + size);
    };
    for (int index : carvedParts) {
        const std::uint32_t n = static_cast<std::uint32_t>(index);
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&n);
        payload.insert(payload.end(), bytes, bytes + sizeof n);
    }
    header.carvedCount = static_cast<std::uint32_t>(carvedParts.size());
    for (int i = 0; i < cache->getTileCount(); ++i)
        if (const dtCompressedTile* layer = cache->getTile(i); layer->header && layer->data && layer->dataSize > 0) {
            append(layer->data, layer->dataSize);
            ++header.layerCount;
        }
    const dtNavMesh& detour = *mesh;
    for (int i = 0; i < detour.getMaxTiles(); ++i)
        if (const dtMeshTile* tile = detour.getTile(i); tile && tile->header && tile->data && tile->dataSize > 0) {
            // Detour keeps the tile's links in its bytes, laid out in the order the tiles came:
            // they are cleared, so that the same mesh always gives the same entry.
            std::vector<unsigned char> canonical(tile->data, tile->data + tile->dataSize);
            const std::size_t linksAt = reinterpret_cast<const unsigned char*>(tile->links) - tile->data;
            const std::size_t polysAt = reinterpret_cast<const unsigned char*>(tile->polys) - tile->data;
            std::memset(canonical.data() + linksAt, 0, sizeof(dtLink) * static_cast<std::size_t>(tile->header->maxLinkCount));
            for (int p = 0; p < tile->header->polyCount; ++p) {
                dtPoly poly;
                std::memcpy(&poly, canonical.data() + polysAt + sizeof(dtPoly) * static_cast<std::size_t>(p), sizeof poly);
                poly.firstLink = DT_NULL_LINK;
                std::memcpy(canonical.data() + polysAt + sizeof(dtPoly) * static_cast<std::size_t>(p), &poly, sizeof poly);
            }
            append(canonical.data(), tile->dataSize);
            ++header.tileCount;
        }
    std::memcpy(header.magic, ENTRY_MAGIC, sizeof header.magic);
    header.recipe = RECIPE_VERSION;
    header.polygonCount = polygonCount;
    std::memcpy(header.key, key.data(), KEY_DIGITS);
    header.heightOffset = heightOffset;
    header.payloadSize = static_cast<std::uint32_t>(payload.size());
    header.payloadChecksum = Checksum(payload.data(), payload.size());
    std::vector<unsigned char> bytes(sizeof header);
    std::memcpy(bytes.data(), &header, sizeof header);
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

std::unique_ptr<NavMesh> NavMesh::FromBytes(const std::vector<unsigned char>& bytes, std::string_view key,
                                            const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
    EntryHeader header;
    constexpr std::size_t MAX_ENTRY = 1u << 30;  // far beyond any level; keeps sizes within an int
    if (bytes.size() < sizeof header || bytes.size() > MAX_ENTRY || key.size() != KEY_DIGITS) return nullptr;
    std::memcpy(&header, bytes.data(), sizeof header);
    const unsigned char* payload = bytes.data() + sizeof header;
    const std::size_t payloadSize = bytes.size() - sizeof header;
    if (std::memcmp(header.magic, ENTRY_MAGIC, sizeof header.magic) != 0 || header.recipe != RECIPE_VERSION ||
        std::memcmp(header.key, key.data(), KEY_DIGITS) != 0 || header.payloadSize != payloadSize ||
        header.polygonCount <= 0 || !(header.heightOffset >= 0.0f && header.heightOffset < 1.0f) ||
        header.payloadChecksum != Checksum(payload, payloadSize))
        return nullptr;
    Grid layout;
    if (geometry.Empty() || !Grid::Make(geometry, settings, layout)) return nullptr;
    const std::uint64_t most = static_cast<std::uint64_t>(layout.tilesX) * layout.tilesZ * MAX_LAYERS;
    if (header.layerCount > most || header.tileCount > most) return nullptr;
    std::unique_ptr<NavMesh> loaded(new NavMesh());
    if (!loaded->Init(layout)) return nullptr;
    // The carved parts, each a part of this geometry, in order.
    const std::size_t partCount = geometry.Parts().size();
    if (header.carvedCount > partCount || payloadSize / sizeof(std::uint32_t) < header.carvedCount) return nullptr;
    std::vector<bool> carved(partCount, false);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < header.carvedCount; ++i, at += sizeof(std::uint32_t)) {
        std::uint32_t index = 0;
        std::memcpy(&index, payload + at, sizeof index);
        if (index >= partCount || (!loaded->carvedParts.empty() && index <= static_cast<std::uint32_t>(loaded->carvedParts.back())))
            return nullptr;
        loaded->carvedParts.push_back(static_cast<int>(index));
        carved[index] = true;
    }
    // Each record whole, of its kind and within this grid, before the library reads it.
    for (std::uint32_t i = 0; i < header.layerCount + header.tileCount; ++i) {
        std::uint32_t size = 0;
        if (payloadSize - at < sizeof size) return nullptr;
        std::memcpy(&size, payload + at, sizeof size);
        at += sizeof size;
        if (size == 0 || size > payloadSize - at) return nullptr;
        const unsigned char* record = payload + at;
        at += size;
        const bool isLayer = i < header.layerCount;
        if (isLayer ? !layout.LayerFits(record, size) : !TileFits(record, size)) return nullptr;
        if (!isLayer) {
            dtMeshHeader h;
            std::memcpy(&h, record, sizeof h);
            if (h.x < 0 || h.x >= layout.tilesX || h.y < 0 || h.y >= layout.tilesZ || h.layer < 0 || h.layer >= MAX_LAYERS)
                return nullptr;
        }
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(size), DT_ALLOC_PERM));
        if (!data) return nullptr;
        std::memcpy(data, record, size);
        if (isLayer) {
            if (!loaded->AddLayer(data, static_cast<int>(size))) return nullptr;
        } else if (dtStatusFailed(loaded->mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);  // the mesh did not take it
            return nullptr;
        }
    }
    if (at != payloadSize) return nullptr;
    loaded->CountPolygons();
    if (loaded->polygonCount != header.polygonCount) return nullptr;
    loaded->heightOffset = header.heightOffset;
    std::vector<int> layered;
    for (std::size_t i = 0; i < partCount; ++i)
        if (!carved[i]) layered.push_back(static_cast<int>(i));
    loaded->RememberLayers(geometry, layered);
    // Its tiles came carved: the shapes wait, uncarved in the cache, until a tile under one is rebuilt.
    for (int index : loaded->carvedParts) {
        const NavMeshPart& part = geometry.Parts()[static_cast<std::size_t>(index)];
        Vec3 lo, hi;
        if (loaded->Carvable(part, lo, hi)) loaded->baked.push_back({PartKey(geometry, part), lo, hi});
    }
    return loaded;
}

std::unique_ptr<NavMesh> NavMesh::Obtain(const NavMeshGeometry& geometry, const NavMeshSettings& settings,
                                         NavMeshStore* store) {
    if (!store) return Build(geometry, settings);
    const std::string key = BuildKey(geometry, settings);
    std::vector<unsigned char> stored;
    if (store->Load(key, stored))
        if (std::unique_ptr<NavMesh> loaded = FromBytes(stored, key, geometry, settings)) return loaded;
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
