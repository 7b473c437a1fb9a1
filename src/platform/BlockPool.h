#pragma once
// Memory for scene objects and components, which a level makes by the thousand and drops all
// at once when it goes. A block's size is rounded up to BLOCK_ALIGN; each size class keeps the
// blocks given back in a list of its own and hands them out again first, so a level loaded
// after another takes the old level's blocks back one by one (no search of the heap, no merging
// of free neighbours) and lies as close together in memory as the old one did. New blocks are
// cut from chunks of CHUNK_BYTES. Blocks larger than LARGEST_BLOCK come from the heap.
//
// Chunks are never given back: the pool holds, per size class, the most blocks that were ever
// in use at once (a level's worth), ready for the next. Each thread has its own lists, so no
// lock is taken; a block may be given back on another thread than the one it came from.
//
// A sanitizer build takes every block from the heap instead, so that a use after free or a
// block never given back is caught there as for any other.
#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace Platform::BlockPool {

#if defined(PLATFORM_BLOCKS_FROM_HEAP)
constexpr bool REUSES_BLOCKS = false;
#else
/// False in a sanitizer build, where every block comes from the heap.
constexpr bool REUSES_BLOCKS = true;
#endif
constexpr std::size_t BLOCK_ALIGN = 16;
constexpr std::size_t LARGEST_BLOCK = 2048;
constexpr std::size_t CHUNK_BYTES = 64 * 1024;

/// A block of at least `size` bytes, aligned to BLOCK_ALIGN. Throws std::bad_alloc as new does.
void* Take(std::size_t size);
/// Gives back a block that Take(size) returned, with the same size.
void Give(void* block, std::size_t size) noexcept;

/// A standard allocator over the pool, for the short lists that objects and components keep
/// (children, components, material values). Every one is equal to every other.
template <class T>
struct Allocator {
    static_assert(alignof(T) <= BLOCK_ALIGN, "the pool's blocks are aligned to BLOCK_ALIGN");
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Take(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

/// A list whose storage comes from the pool.
template <class T>
using List = std::vector<T, Allocator<T>>;

/// Class-level allocation through the pool: `new T` and `delete` of a T (or of any class derived
/// from it, through a virtual destructor) take and give its blocks. Over-aligned classes go to
/// the heap.
struct Pooled {
    static void* operator new(std::size_t size) { return Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, align);
    }
};

}  // namespace Platform::BlockPool
