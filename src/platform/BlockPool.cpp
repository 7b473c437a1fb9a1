#include "platform/BlockPool.h"

#include <atomic>
#include <new>

namespace Platform::BlockPool {

#if defined(PLATFORM_BLOCKS_FROM_HEAP)

void* Take(std::size_t size) { return ::operator new(size); }
void Give(void* block, std::size_t) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t CLASSES = LARGEST_BLOCK / BLOCK_ALIGN;

// A block given back holds the next one of its class.
struct FreeBlock {
    FreeBlock* next;
};

// A chunk starts with the link to the chunk taken before it, so that every chunk stays
// reachable from `g_chunks` (it is never freed, and a leak checker sees it as held).
struct alignas(BLOCK_ALIGN) ChunkHeader {
    ChunkHeader* previous;
};
std::atomic<ChunkHeader*> g_chunks{nullptr};

// One thread's lists and the rest of its current chunk; zero until its first block.
struct ThreadPool {
    FreeBlock* free[CLASSES];
    char* next;
    char* end;
};
thread_local ThreadPool t_pool;

std::size_t ClassOf(std::size_t size) { return (size + BLOCK_ALIGN - 1) / BLOCK_ALIGN - 1; }

char* NewChunk() {
    auto* chunk = static_cast<ChunkHeader*>(::operator new(CHUNK_BYTES));
    chunk->previous = g_chunks.load(std::memory_order_relaxed);
    while (!g_chunks.compare_exchange_weak(chunk->previous, chunk, std::memory_order_release, std::memory_order_relaxed)) {
    }
    return reinterpret_cast<char*>(chunk);
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0) size = 1;
    if (size > LARGEST_BLOCK) return ::operator new(size);
    ThreadPool& pool = t_pool;
    const std::size_t c = ClassOf(size);
    if (FreeBlock* block = pool.free[c]) {
        pool.free[c] = block->next;
        return block;
    }
    const std::size_t bytes = (c + 1) * BLOCK_ALIGN;
    if (static_cast<std::size_t>(pool.end - pool.next) < bytes) {
        // The rest of the old chunk (less than one block of this size) is left unused.
        char* chunk = NewChunk();
        pool.next = chunk + sizeof(ChunkHeader);
        pool.end = chunk + CHUNK_BYTES;
    }
    void* block = pool.next;
    pool.next += bytes;
    return block;
}

void Give(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (size == 0) size = 1;
    if (size > LARGEST_BLOCK) {
        ::operator delete(block);
        return;
    }
    ThreadPool& pool = t_pool;
    const std::size_t c = ClassOf(size);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = pool.free[c];
    pool.free[c] = freed;
}

#endif

}  // namespace Platform::BlockPool
