#pragma once
// Multicast events. Subscribe appends; Unsubscribe removes the last equal entry (nothing if
// none); Raise calls, in order and synchronously, the list as it was when the raise began.
// Handlers whose object is destroyed or whose destruction is due are skipped, and once the raise
// is over their entries are dropped: a listener that is gone needs no unsubscribing.
// Binding a virtual member function calls the most-derived override.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/Ref.h"

namespace Platform {

/// One bound callback: an object plus a member function, or a free callable.
template <class... Args>
class Delegate {
public:
    /// Binds `fn` of `object`; equal to any other delegate bound to the same function of the same object.
    template <class C, class B>
    static Delegate Bind(C* object, void (B::*fn)(Args...)) {
        static_assert(std::is_base_of_v<B, C>, "the handler must be a member of the object's class");
        using Fn = void (B::*)(Args...);
        static_assert(sizeof(Fn) <= sizeof(FnBytes), "member function pointer too large");
        Delegate d;
        B* base = object;
        d.object = base;
        d.fnType = &typeid(Fn);
        std::memcpy(d.fnBytes.data(), &fn, sizeof(Fn));
        d.invoke = [](void* obj, const FnBytes& bytes, Args... args) {
            Fn f;
            std::memcpy(&f, bytes.data(), sizeof(Fn));
            (static_cast<B*>(obj)->*f)(args...);
        };
        if constexpr (std::is_base_of_v<Lifetime, C>) d.life = object->Life();
        return d;
    }

    /// Wraps a free callable; it compares equal only to itself (copies of this delegate).
    static Delegate FromFunction(std::function<void(Args...)> fn) {
        Delegate d;
        d.callable = std::make_shared<std::function<void(Args...)>>(std::move(fn));
        d.object = d.callable.get();
        return d;
    }

    bool operator==(const Delegate& o) const {
        return object == o.object && fnType == o.fnType && fnBytes == o.fnBytes;
    }

    /// False once the bound object is destroyed or its destruction is due.
    bool Alive() const { return !life || (life->alive && !life->destroying); }

    void Invoke(Args... args) const {
        if (callable) (*callable)(args...);
        else invoke(object, fnBytes, args...);
    }

private:
    using FnBytes = std::array<unsigned char, 16>;
    void* object = nullptr;
    const std::type_info* fnType = nullptr;
    FnBytes fnBytes{};
    void (*invoke)(void*, const FnBytes&, Args...) = nullptr;
    std::shared_ptr<const Liveness> life;
    std::shared_ptr<std::function<void(Args...)>> callable;
};

/// An event of `Owner`, with zero or more arguments. Only `Owner` may raise it.
template <class Owner, class... Args>
class Event {
    friend Owner;

public:
    using DelegateType = Delegate<Args...>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    /// Appends `fn` of `object` to the list.
    template <class C, class B>
    void Subscribe(C* object, void (B::*fn)(Args...)) { Add(DelegateType::Bind(object, fn)); }

    /// Removes the last entry bound to `fn` of `object`; does nothing if there is none.
    template <class C, class B>
    void Unsubscribe(C* object, void (B::*fn)(Args...)) { Remove(DelegateType::Bind(object, fn)); }

    /// Appends a prepared delegate (for free callables kept by the caller).
    void Add(const DelegateType& d) {
        Detach();
        list->push_back(d);
    }

    /// Removes the last entry equal to `d`; does nothing if there is none.
    void Remove(const DelegateType& d) {
        for (auto it = list->size(); it-- > 0;) {
            if ((*list)[it] == d) {
                Detach();
                list->erase(list->begin() + static_cast<std::ptrdiff_t>(it));
                return;
            }
        }
    }

    /// Number of entries, dead ones not yet dropped by a raise included.
    std::size_t Count() const { return list->size(); }

    /// Exchanges the entries of two events (a run's static events with another run's).
    friend void swap(Event& a, Event& b) noexcept { a.list.swap(b.list); }

private:
    /// Calls every entry of the list as it is now, in order. Changes made by handlers take
    /// effect at the next raise. Afterwards the entries of listeners that are gone are dropped.
    void Raise(Args... args) {
        bool skipped = false;
        {
            const std::shared_ptr<const List> snapshot = list;
            for (const DelegateType& d : *snapshot) {
                if (d.Alive()) d.Invoke(args...);
                else skipped = true;
            }
        }
        if (skipped) DropDead();
    }

    /// Drops the entries whose listener is gone or going. A raise still running (this one raised
    /// from inside a handler) keeps its own snapshot.
    void DropDead() {
        Detach();
        std::erase_if(*list, [](const DelegateType& d) { return !d.Alive(); });
    }

    /// Copy-on-write: a raise in progress keeps its own snapshot.
    void Detach() {
        if (list.use_count() > 1) list = std::make_shared<List>(*list);
    }

    using List = std::vector<DelegateType>;
    std::shared_ptr<List> list = std::make_shared<List>();
};

}  // namespace Platform
