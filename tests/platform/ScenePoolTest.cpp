// Each scene's pool of small blocks: its own, and gone with the scene.
#include <gtest/gtest.h>

#include <memory>

#include "platform/PoolAllocator.h"
#include "platform/Scene.h"
#include "platform/Tween.h"

namespace {

TEST(ScenePoolTest, EachSceneHasItsOwnPoolAndItGoesWithTheScene) {
    std::weak_ptr<std::pmr::memory_resource> first, second;
    {
        Platform::Scene a, b;
        first = a.Pool();
        second = b.Pool();
        EXPECT_NE(a.Pool().get(), b.Pool().get());
        // Tweens and their steps come from it.
        Platform::SceneObject* object = a.CreateObject("mover");
        Platform::Tweens::Move(*object, Platform::Vec3(1.0f, 0.0f, 0.0f), 1.0f);
        a.Tick(0.5f);
    }
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(second.expired());
}

// A handle kept past its scene keeps the pool its state came from, so dropping it later frees
// nothing twice and touches nothing freed.
TEST(ScenePoolTest, AHandleThatOutlivesItsSceneKeepsThePoolUntilItGoes) {
    std::weak_ptr<std::pmr::memory_resource> pool;
    Platform::Tween kept;
    {
        Platform::Scene scene;
        pool = scene.Pool();
        Platform::SceneObject* object = scene.CreateObject("mover");
        kept = Platform::Tweens::Scale(*object, Platform::Vec3(2.0f), 1.0f);
    }
    EXPECT_FALSE(pool.expired());
    kept = Platform::Tween();
    EXPECT_TRUE(pool.expired());
}

TEST(ScenePoolTest, ADefaultAllocatorTakesTheHeapAndTwoOfOnePoolCompareEqual) {
    Platform::PoolAllocator<int> heap;
    EXPECT_EQ(heap.Resource(), std::pmr::new_delete_resource());
    int* p = heap.allocate(3);
    heap.deallocate(p, 3);
    const Platform::ScenePool pool = Platform::MakeScenePool();
    EXPECT_TRUE(Platform::PoolAllocator<int>(pool) == Platform::PoolAllocator<double>(pool));
    EXPECT_FALSE(Platform::PoolAllocator<int>(pool) == heap);
}

}  // namespace
