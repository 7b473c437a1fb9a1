// The block pool of scene objects and components: aligned blocks that never overlap, blocks given
// back handed out again by their size class, and classes that allocate through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Scene.h"

namespace {

namespace Pool = Platform::BlockPool;

constexpr bool POOLED = Pool::REUSES_BLOCKS;

bool Aligned(const void* p, std::size_t align) { return reinterpret_cast<std::uintptr_t>(p) % align == 0; }

// Sizes round the edges of a class, of the largest pooled block, and beyond it (the heap).
TEST(BlockPoolTest, BlocksAreAlignedAndNeverOverlapAcrossChunks) {
    const std::size_t sizes[] = {0, 1, 15, 16, 17, 200, Pool::LARGEST_BLOCK - 1, Pool::LARGEST_BLOCK,
                                 Pool::LARGEST_BLOCK + 1, 3 * Pool::CHUNK_BYTES};
    for (const std::size_t size : sizes) {
        SCOPED_TRACE(size);
        // More than a chunk holds, so that new chunks are cut.
        const std::size_t count = std::max<std::size_t>(4, 2 * Pool::CHUNK_BYTES / std::max<std::size_t>(size, 1));
        std::vector<std::pair<char*, std::size_t>> blocks;
        for (std::size_t i = 0; i < std::min<std::size_t>(count, 4096); ++i) {
            auto* p = static_cast<char*>(Pool::Take(size));
            ASSERT_TRUE(Aligned(p, Pool::BLOCK_ALIGN));
            std::memset(p, static_cast<int>(i & 0xff), size);
            blocks.emplace_back(p, size);
        }
        std::vector<std::pair<char*, std::size_t>> sorted = blocks;
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 1; i < sorted.size(); ++i)
            EXPECT_GE(sorted[i].first, sorted[i - 1].first + sorted[i - 1].second);
        // Each still holds what was written into it.
        for (std::size_t i = 0; i < blocks.size(); ++i)
            if (size > 0) {
                EXPECT_EQ(static_cast<unsigned char>(blocks[i].first[size - 1]), i & 0xff);
            }
        for (const auto& [p, n] : blocks) Pool::Give(p, n);
    }
}

// A block given back is the next one handed out for any size of its class, not for another class.
TEST(BlockPoolTest, ABlockGivenBackServesItsSizeClassNext) {
    if (!POOLED) GTEST_SKIP() << "the sanitizer build takes every block from the heap";
    struct Case {
        std::size_t given, asked;
        bool same;
    };
    const Case cases[] = {
        {40, 40, true}, {33, 48, true}, {48, 33, true}, {48, 49, false}, {Pool::LARGEST_BLOCK, Pool::LARGEST_BLOCK - 15, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given << " then " << c.asked);
        void* first = Pool::Take(c.given);
        Pool::Give(first, c.given);
        void* second = Pool::Take(c.asked);
        EXPECT_EQ(first == second, c.same);
        Pool::Give(second, c.asked);
    }
}

TEST(BlockPoolTest, ABlockMayBeGivenBackOnAnotherThread) {
    void* block = Pool::Take(96);
    std::thread other([block] {
        Pool::Give(block, 96);
        // That thread's lists now hold it.
        void* again = Pool::Take(96);
        if (POOLED) {
            EXPECT_EQ(again, block);
        }
        Pool::Give(again, 96);
    });
    other.join();
    void* mine = Pool::Take(96);
    EXPECT_TRUE(Aligned(mine, Pool::BLOCK_ALIGN));
    Pool::Give(mine, 96);
}

struct Base : Pool::Pooled {
    virtual ~Base() = default;
    char small[8] = {};
};
struct Larger : Base {
    char more[200] = {};
};
struct alignas(64) OverAligned : Base {};

// Deleting through the base gives the block back with the size of the class that was made.
TEST(BlockPoolTest, PooledClassesGiveBackTheBlockOfTheirMostDerivedSize) {
    std::unique_ptr<Base> larger = std::make_unique<Larger>();
    Base* address = larger.get();
    larger.reset();
    std::unique_ptr<Base> again = std::make_unique<Larger>();
    if (POOLED) {
        EXPECT_EQ(again.get(), address);
    }
    auto aligned = std::make_unique<OverAligned>();
    EXPECT_TRUE(Aligned(aligned.get(), 64));
}

// Scene objects and components come from the pool: a level that replaces another reuses its blocks.
TEST(BlockPoolTest, AnObjectDestroyedLeavesItsBlockToTheNextObject) {
    if (!POOLED) GTEST_SKIP() << "the sanitizer build takes every block from the heap";
    Platform::Scene scene;
    Platform::SceneObject* first = scene.CreateObject("first");
    scene.Destroy(first);
    scene.Tick(0.016f);
    Platform::SceneObject* second = scene.CreateObject("second");
    EXPECT_EQ(second, first);
}

}  // namespace
