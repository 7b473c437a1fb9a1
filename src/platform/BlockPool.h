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

namespace Platform::BlockPool {

constexpr std::size_t BLOCK_ALIGN = 16;
constexpr std::size_t LARGEST_BLOCK = 2048;
constexpr std::size_t CHUNK_BYTES = 64 * 1024;

/// A block of at least `size` bytes, aligned to BLOCK_ALIGN. Throws std::bad_alloc as new does.
void* Take(std::size_t size);
/// Gives back a block that Take(size) returned, with the same size.
void Give(void* block, std::size_t size) noexcept;

/// Class-level allocation through the pool: `new T` and `delete` of a T (or of any class derived
/// from it, through a virtual destructor) take and give its blocks. Over-aligned classes go to
/// the heap.
struct Pooled {
    static void* operator new(std::size_t size) { return Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { Give(block, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(block, size, align);
    }
};

}  // namespace Platform::BlockPool
