#pragma once
// Handles that never dangle: a Ref reads as empty once its object is destroyed.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/BlockPool.h"

namespace Platform {

/// Shared liveness of a scene object or component. `destroying` is set when its destruction
/// is due (events stop reaching it); `alive` is cleared when it is gone.
struct Liveness {
    bool alive = true;
    bool destroying = false;
};

/// Base of everything a Ref can point at. The object keeps its own two flags; the shared record
/// that outlives it is made on the first ask for it (a Ref, an event's handler, a routine, a
/// tween), so the many objects and components nobody refers to cost no block of their own (the
/// record's comes from the block pool).
/// Once made, the record says what the flags say.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    virtual ~Lifetime() {
        if (life) life->alive = false;
    }

    /// The shared liveness record of this object.
    const std::shared_ptr<Liveness>& Life() const {
        if (!life) life = std::allocate_shared<Liveness>(BlockPool::Allocator<Liveness>{}, Liveness{alive, destroying});
        return life;
    }
    /// True while the object exists and its destruction is not due.
    bool IsAliveForEvents() const { return alive && !destroying; }
    /// True while the object exists, even when its destruction is due.
    bool IsAlive() const { return alive; }
    /// True once its destruction is due.
    bool IsDestructionDue() const { return destroying; }

protected:
    // For the owner of the object (the scene, for scene objects and components).
    /// Its destruction is due: events stop reaching it (its owner, the scene, says so).
    void MarkDestroying() {
        destroying = true;
        if (life) life->destroying = true;
    }
    /// It is being freed: every Ref to it reads as empty from now on.
    void MarkGone() {
        alive = false;
        if (life) life->alive = false;
    }

private:
    bool alive = true;
    bool destroying = false;
    mutable std::shared_ptr<Liveness> life;
};

/// Pointer plus shared liveness. Reads as empty (nullptr) once the object is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object), life(object ? object->Life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.Get()), life(other.Get() ? other.Get()->Life() : nullptr) {}

    /// The object, or nullptr when it is gone or was never set.
    T* Get() const { return life && life->alive ? ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr = nullptr; life.reset(); }

private:
    T* ptr = nullptr;
    std::shared_ptr<const Liveness> life;
};

/// A list that belongs to another object, held by reference rather than copied (emptying it
/// empties the owner's list). Reads as absent once the owner is destroyed, so a holder that
/// outlives the owner never touches freed memory.
template <class List>
class ListRef {
public:
    ListRef() = default;
    ListRef(List& list, const Lifetime& owner) : list(&list), life(owner.Life()) {}

    /// The list, or nullptr when it was never set or its owner is gone.
    List* Get() const { return life && life->alive ? list : nullptr; }
    List* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    List* list = nullptr;
    std::shared_ptr<const Liveness> life;
};

}  // namespace Platform
