#pragma once
// An allocator over free lists of fixed-size blocks, for the small things a frame makes and drops
// all the time (tween states, trigger pairs): once the lists are warm a steady frame allocates
// nothing from the heap. One thread runs the game; blocks are kept for reuse, never given back.
#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace Platform {

namespace PoolDetail {

template <std::size_t SIZE, std::size_t ALIGN>
struct FreeBlocks {
    struct Block {
        Block* next;
    };
    static inline Block* head = nullptr;
    static void* Take() {
        if (!head) return ::operator new(std::max(SIZE, sizeof(Block)), std::align_val_t(std::max(ALIGN, alignof(Block))));
        Block* b = head;
        head = b->next;
        return b;
    }
    static void Give(void* p) { head = new (p) Block{head}; }
};

}  // namespace PoolDetail

/// Standard allocator whose single objects and short arrays (up to 32) come from the free lists.
template <class T>
struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) {}
    // Arrays round up to 2, 4, ... 32 elements, so that a growing list reuses the blocks a dropped
    // one gave back; longer ones come from the heap.
    T* allocate(std::size_t n) { return static_cast<T*>(Pick(n, true, nullptr)); }
    void deallocate(T* p, std::size_t n) { Pick(n, false, p); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const { return true; }
    /// Puts `count` blocks for arrays of `n` elements on their free list ahead of need.
    static void Reserve(std::size_t count, std::size_t n) {
        std::vector<T*> taken;
        taken.reserve(count);
        for (std::size_t i = 0; i < count; ++i) taken.push_back(static_cast<T*>(Pick(n, true, nullptr)));
        for (T* p : taken) Pick(n, false, p);
    }

private:
    template <std::size_t N>
    static void* Use(bool take, void* p) {
        using List = PoolDetail::FreeBlocks<N * sizeof(T), alignof(T)>;
        if (take) return List::Take();
        List::Give(p);
        return nullptr;
    }
    static void* Pick(std::size_t n, bool take, void* p) {
        if (n <= 1) return Use<1>(take, p);
        if (n <= 2) return Use<2>(take, p);
        if (n <= 4) return Use<4>(take, p);
        if (n <= 8) return Use<8>(take, p);
        if (n <= 16) return Use<16>(take, p);
        if (n <= 32) return Use<32>(take, p);
        if (take) return ::operator new(n * sizeof(T), std::align_val_t(alignof(T)));
        ::operator delete(p, std::align_val_t(alignof(T)));
        return nullptr;
    }
};

}  // namespace Platform
