// A stored mesh is the built mesh, byte for byte, and nothing but a whole entry made for the same
// geometry and settings is ever used in its place.
#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/NavMesh.h"
#include "platform/NavMeshGeometry.h"
#include "platform/NavMeshStore.h"

using namespace Platform;

namespace {

using Bytes = std::vector<unsigned char>;

// A ground plate with a wall across most of it.
NavMeshGeometry Ground(float wallX = 0.0f) {
    // The plate's top is at y = 0 and reaches 10 m each way. The wall runs from z = -5 to z = 9,
    // so there is a way past both ends. A different `wallX` gives another geometry of the same
    // kind, and so another key.
    NavMeshGeometry g;
    g.AddBox(glm::scale(glm::translate(Mat4(1.0f), Vec3(0.0f, -0.5f, 0.0f)), Vec3(20.0f, 1.0f, 20.0f)));
    g.AddBox(glm::scale(glm::translate(Mat4(1.0f), Vec3(wallX, 1.5f, 2.0f)), Vec3(1.0f, 3.0f, 14.0f)));
    return g;
}

Bytes BytesOf(const NavMesh& mesh, const std::string& key) { return mesh.ToBytes(key); }

TEST(NavMeshStoreTest, KeysFollowGeometryAndSettings) {
    const NavMeshSettings settings;
    NavMeshSettings wider;
    // Only one setting differs, which must be enough for a different key.
    wider.agentRadius = 0.6f;
    const std::string key = NavMesh::BuildKey(Ground(), settings);
    EXPECT_EQ(key.size(), 32u);
    EXPECT_EQ(key.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The same input must give the same key every time, or a stored mesh would never be found
    // again.
    EXPECT_EQ(NavMesh::BuildKey(Ground(), settings), key);
    EXPECT_NE(NavMesh::BuildKey(Ground(0.25f), settings), key);
    EXPECT_NE(NavMesh::BuildKey(Ground(), wider), key);
}

TEST(NavMeshStoreTest, TheFirstObtainBuildsAndSavesTheNextLoadsTheSameMesh) {
    MemoryNavMeshStore store;
    const NavMeshGeometry geometry = Ground();
    const NavMeshSettings settings;
    const std::string key = NavMesh::BuildKey(geometry, settings);
    // Built without a store, as the reference for both meshes below.
    const auto built = NavMesh::Build(geometry, settings);
    ASSERT_TRUE(built);

    const auto first = NavMesh::Obtain(geometry, settings, &store);
    ASSERT_TRUE(first);
    // The first call finds nothing under the key, builds, and saves once.
    EXPECT_EQ(store.Saves(), 1);
    const auto second = NavMesh::Obtain(geometry, settings, &store);
    ASSERT_TRUE(second);
    EXPECT_EQ(store.Saves(), 1) << "a good entry is not written again";
    // Both calls asked the store; the first of the two loads was the miss.
    EXPECT_EQ(store.Loads(), 2);
    for (const NavMesh* mesh : {first.get(), second.get()}) {
        // Equal bytes need more than a faithful load: two separate builds of the same input must
        // also come out identical.
        EXPECT_EQ(BytesOf(*mesh, key), BytesOf(*built, key));
        EXPECT_EQ(mesh->PolygonCount(), built->PolygonCount());
        EXPECT_FLOAT_EQ(mesh->HeightOffset(), built->HeightOffset());
        Vec3 onMesh;
        EXPECT_TRUE(mesh->FindNearest(Vec3(-5.0f, 0.0f, 0.0f), onMesh));
    }
}

TEST(NavMeshStoreTest, ABadEntryIsRebuiltAndWrittenAnew) {
    const NavMeshGeometry geometry = Ground();
    const NavMeshSettings settings;
    const std::string key = NavMesh::BuildKey(geometry, settings);
    const Bytes good = NavMesh::Build(geometry, settings)->ToBytes(key);
    const std::string otherKey = NavMesh::BuildKey(Ground(0.25f), settings);
    const Bytes other = NavMesh::Build(Ground(0.25f), settings)->ToBytes(otherKey);
    // The offsets damaged below have to lie inside the entry; this stops the test before one could
    // reach past its end.
    ASSERT_GT(good.size(), 200u);
    // Offsets into the entry: its header leads (magic, recipe, polygons, key, height, counts, size,
    // checksum: 80 bytes), the records follow, each its size and its bytes.
    const std::size_t tileStart = std::min<std::size_t>(80, good.size());
    struct Case {
        const char* what;
        std::function<Bytes()> stored;
    };
    // Copies the good entry and changes one bit of the byte at `at`, so the length stays right and
    // only the content is wrong.
    const auto flipped = [&](std::size_t at) {
        Bytes b = good;
        b[at] ^= 0x40;
        return b;
    };
    const std::vector<Case> cases = {
        {"empty", [] { return Bytes{}; }},
        {"cut inside the header", [&] { return Bytes(good.begin(), good.begin() + 20); }},
        {"cut inside the tile", [&] { return Bytes(good.begin(), good.end() - 7); }},
        {"a byte more", [&] { Bytes b = good; b.push_back(0); return b; }},
        {"wrong magic", [&] { return flipped(0); }},
        {"another recipe", [&] { return flipped(8); }},
        {"another key in the header", [&] { return flipped(20); }},
        {"a damaged record size", [&] { return flipped(tileStart + 1); }},
        {"a damaged layer header", [&] { return flipped(tileStart + 4 + 2); }},
        {"a damaged polygon", [&] { return flipped(good.size() / 2); }},
        {"another level's entry under this key", [&] { return other; }},
        {"another level's tile with this header", [&] {
             // The header, and with it the key, is the right one and only the records are foreign,
             // so comparing keys is not enough to refuse this entry.
             Bytes b(good.begin(), good.begin() + static_cast<long>(tileStart));
             b.insert(b.end(), other.begin() + static_cast<long>(tileStart), other.end());
             return b;
         }},
    };
    for (const Case& c : cases) {
        // A new store for each case, so that the count of saves starts at 0.
        MemoryNavMeshStore store;
        store.Entries()[key] = c.stored();
        // The bad entry must not make the call fail: it counts as missing, and the mesh is built
        // from the geometry.
        const auto mesh = NavMesh::Obtain(geometry, settings, &store);
        ASSERT_TRUE(mesh) << c.what;
        EXPECT_EQ(mesh->ToBytes(key), good) << c.what << ": the mesh is the one built";
        EXPECT_EQ(store.Saves(), 1) << c.what;
        // The bad bytes are replaced under the same key, so the next call can load them and need
        // not build.
        EXPECT_EQ(store.Entries()[key], good) << c.what << ": the entry is written anew";
    }
}

TEST(NavMeshStoreTest, BytesAreReadOnlyUnderTheirOwnKey) {
    const NavMeshGeometry geometry = Ground();
    const NavMeshSettings settings;
    const std::string key = NavMesh::BuildKey(geometry, settings);
    const Bytes good = NavMesh::Build(geometry, settings)->ToBytes(key);
    EXPECT_TRUE(NavMesh::FromBytes(good, key, geometry, settings));
    // Key, geometry and settings agree with each other here; only the key inside the bytes is
    // another one.
    EXPECT_FALSE(NavMesh::FromBytes(good, NavMesh::BuildKey(Ground(0.25f), settings), Ground(0.25f), settings));
    // A key of the wrong length must be refused as well, not read as if it had 32 characters.
    EXPECT_FALSE(NavMesh::FromBytes(good, "short", geometry, settings));
}

TEST(NavMeshStoreTest, NothingWalkableIsNotStored) {
    MemoryNavMeshStore store;
    // Empty geometry gives no mesh, and that result is not saved.
    EXPECT_FALSE(NavMesh::Obtain(NavMeshGeometry(), NavMeshSettings(), &store));
    EXPECT_EQ(store.Saves(), 0);
}

}  // namespace
