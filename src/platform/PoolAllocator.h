#pragma once
// Each scene's pool of small blocks, for the things its frames make and drop all the time (tween
// states, trigger pair lists): once the pool is warm a steady frame allocates nothing from the
// heap. The pool belongs to its scene and goes with it: whatever was made from it holds it, so
// the last tween handle or list to go frees it, and no scene ever takes another's blocks. One
// thread runs a scene.
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

namespace Platform {

/// The scene's pool: blocks up to POOL_LARGEST_BLOCK bytes in size classes; larger ones come from the heap.
using ScenePool = std::shared_ptr<std::pmr::memory_resource>;
constexpr std::size_t POOL_LARGEST_BLOCK = 4096;

/// A new pool for one scene.
inline ScenePool MakeScenePool() {
    std::pmr::pool_options options;
    options.largest_required_pool_block = POOL_LARGEST_BLOCK;
    return std::make_shared<std::pmr::unsynchronized_pool_resource>(options);
}

/// Standard allocator over a scene's pool. A default one, bound to no scene, takes the heap.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    explicit PoolAllocator(ScenePool scenePool) : pool(std::move(scenePool)) {}
    template <class U>
    PoolAllocator(const PoolAllocator<U>& other) : pool(other.pool) {}

    T* allocate(std::size_t n) { return static_cast<T*>(Resource()->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { Resource()->deallocate(p, n * sizeof(T), alignof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>& other) const { return Resource() == other.Resource(); }

    /// Puts `count` blocks for arrays of `n` elements in the pool ahead of need.
    void Reserve(std::size_t count, std::size_t n) {
        std::vector<T*> taken;
        taken.reserve(count);
        for (std::size_t i = 0; i < count; ++i) taken.push_back(allocate(n));
        for (T* p : taken) deallocate(p, n);
    }

    std::pmr::memory_resource* Resource() const { return pool ? pool.get() : std::pmr::new_delete_resource(); }

    ScenePool pool;
};

}  // namespace Platform
