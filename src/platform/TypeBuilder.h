#pragma once
// How a component type or plain record describes its authored fields to the data loader.
// Each type declares, inside the class so that private fields are reachable:
//
//     static void Describe(Platform::TypeBuilder<LevelManager>& t) {
//         t.Field("levels", &LevelManager::levels);
//         t.Field("debug", &LevelManager::debug);
//         t.Limit([](const LevelManager& m, Platform::DataIssues& issues) {
//             if (m.levels.size() < 2) issues.Fail("/levels", "at least two levels are needed");
//         });
//     }
//
// and is listed once in its layer's registration list. Field types the loader understands:
// bool, int, float, std::string, Vec2, Vec3, Color, enums that declare their names, Ref<T> of
// scene objects and components, TemplateRef, std::vector of any of these, and plain records
// that have a Describe of their own. Every member of such a record is an authored field: a list
// of records whose every field a file gives is built once and copied whole.
//
// Limits run on a detached copy the loader fills while checking a file, before anything is
// built: they read the component's own values (list sizes, ranges, whether a reference is set),
// never its object. For the same reason constructors and destructors of registered components
// must not reach their object. A Ref<T> field needs T's full declaration where Describe is
// compiled (define Describe in the .cpp when the header only forward-declares T).
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace Platform {

class ObjectTemplate;

/// Collects the faults a data-limit check finds; the loader adds the file and the JSON path.
class DataIssues {
public:
    virtual ~DataIssues() = default;
    /// Reports one fault at `jsonPath` (relative to the component, "/levels/2"), with what was expected.
    virtual void Fail(std::string jsonPath, std::string message) = 0;
};

template <class C>
class TypeBuilder;

/// What kind of authored value a field holds.
enum class ValueKind { Bool, Int, Float, String, Vec2, Vec3, Color, Enum, ObjectRef, ComponentRef, Template, List, Record };

/// How the loader writes one kind of value into memory; one instance per C++ type.
struct ValueType {
    ValueKind kind = ValueKind::Bool;
    /// The enum type, the record type, or T of a Ref<T> to a component.
    std::type_index type = typeid(void);
    /// Element type of a list.
    const ValueType* element = nullptr;
    void (*resize)(void* list, std::size_t count) = nullptr;
    void* (*at)(void* list, std::size_t index) = nullptr;
    /// Stores an enum value given as its underlying integer.
    void (*setEnum)(void* value, long long raw) = nullptr;
    /// True when a component can be held by this Ref<T>.
    bool (*accepts)(const Component* component) = nullptr;
    /// Points the Ref<T> at `component` (null: empty).
    void (*setComponent)(void* value, Component* component) = nullptr;
    /// Lists and records: a new default value on the heap, and the copy of one value over another
    /// (the loader builds a fixed list or record once and copies it at each build).
    std::shared_ptr<void> (*make)() = nullptr;
    void (*assign)(void* to, const void* from) = nullptr;
};

/// One authored field: its name, its value type and where it lives in its owner.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> address;
};

/// Everything the loader knows of a registered component type or record.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::vector<FieldInfo> fields;
    std::vector<std::function<void(const void* owner, DataIssues& issues)>> limits;
    /// Components only: attach a new one to an object, make a detached one, and find the owner
    /// address the field offsets are relative to.
    Component* (*add)(SceneObject& object) = nullptr;
    std::unique_ptr<Component> (*make)() = nullptr;
    void* (*ownerOf)(Component* component) = nullptr;

    /// The field named `fieldName`, or null.
    const FieldInfo* FindField(std::string_view fieldName) const {
        for (const FieldInfo& f : fields)
            if (f.name == fieldName) return &f;
        return nullptr;
    }
};

namespace Detail {

template <class>
struct RefTarget {
    static constexpr bool IS_REF = false;
};
template <class T>
struct RefTarget<Ref<T>> {
    static constexpr bool IS_REF = true;
    using Type = T;
};

template <class>
struct ListElement {
    static constexpr bool IS_LIST = false;
};
template <class E, class A>
struct ListElement<std::vector<E, A>> {
    static constexpr bool IS_LIST = true;
    using Type = E;
};

template <class V>
concept Describable = requires(TypeBuilder<V>& t) { V::Describe(t); };

inline ValueType Plain(ValueKind kind) {
    ValueType v;
    v.kind = kind;
    return v;
}

template <class V>
void SetCopies(ValueType& t) {
    if constexpr (std::is_default_constructible_v<V> && std::is_copy_assignable_v<V>) {
        t.make = []() -> std::shared_ptr<void> { return std::make_shared<V>(); };
        t.assign = [](void* to, const void* from) { *static_cast<V*>(to) = *static_cast<const V*>(from); };
    }
}

}  // namespace Detail

/// The value type of a field of C++ type V; fails to compile for a type the loader cannot read.
template <class V>
const ValueType& ValueTypeOf() {
    if constexpr (std::is_same_v<V, bool>) {
        static const ValueType v = Detail::Plain(ValueKind::Bool);
        return v;
    } else if constexpr (std::is_same_v<V, int>) {
        static const ValueType v = Detail::Plain(ValueKind::Int);
        return v;
    } else if constexpr (std::is_same_v<V, float>) {
        static const ValueType v = Detail::Plain(ValueKind::Float);
        return v;
    } else if constexpr (std::is_same_v<V, std::string>) {
        static const ValueType v = Detail::Plain(ValueKind::String);
        return v;
    } else if constexpr (std::is_same_v<V, Vec2>) {
        static const ValueType v = Detail::Plain(ValueKind::Vec2);
        return v;
    } else if constexpr (std::is_same_v<V, Vec3>) {
        static const ValueType v = Detail::Plain(ValueKind::Vec3);
        return v;
    } else if constexpr (std::is_same_v<V, Color>) {
        static const ValueType v = Detail::Plain(ValueKind::Color);
        return v;
    } else if constexpr (std::is_same_v<V, std::shared_ptr<const ObjectTemplate>>) {
        static const ValueType v = Detail::Plain(ValueKind::Template);
        return v;
    } else if constexpr (std::is_enum_v<V>) {
        static const ValueType v = [] {
            ValueType t = Detail::Plain(ValueKind::Enum);
            t.type = typeid(V);
            t.setEnum = [](void* value, long long raw) { *static_cast<V*>(value) = static_cast<V>(raw); };
            return t;
        }();
        return v;
    } else if constexpr (Detail::RefTarget<V>::IS_REF) {
        using T = typename Detail::RefTarget<V>::Type;
        if constexpr (std::is_same_v<T, SceneObject>) {
            static const ValueType v = Detail::Plain(ValueKind::ObjectRef);
            return v;
        } else {
            static_assert(std::is_base_of_v<Component, T>, "a Ref field must hold a SceneObject or a component");
            static const ValueType v = [] {
                ValueType t = Detail::Plain(ValueKind::ComponentRef);
                t.type = typeid(T);
                t.accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
                t.setComponent = [](void* value, Component* c) {
                    *static_cast<Ref<T>*>(value) = Ref<T>(c ? dynamic_cast<T*>(c) : nullptr);
                };
                return t;
            }();
            return v;
        }
    } else if constexpr (Detail::ListElement<V>::IS_LIST) {
        using E = typename Detail::ListElement<V>::Type;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> cannot be authored; use std::vector<int>");
        static const ValueType v = [] {
            ValueType t = Detail::Plain(ValueKind::List);
            t.element = &ValueTypeOf<E>();
            t.resize = [](void* list, std::size_t count) { static_cast<V*>(list)->resize(count); };
            t.at = [](void* list, std::size_t i) -> void* { return &(*static_cast<V*>(list))[i]; };
            Detail::SetCopies<V>(t);
            return t;
        }();
        return v;
    } else {
        static_assert(Detail::Describable<V> && !std::is_base_of_v<Component, V>,
                      "a field type the loader cannot read: use bool, int, float, std::string, Vec2, Vec3, "
                      "Color, an enum, Ref<T>, TemplateRef, std::vector or a record with a Describe");
        static const ValueType v = [] {
            ValueType t = Detail::Plain(ValueKind::Record);
            t.type = typeid(V);
            Detail::SetCopies<V>(t);
            return t;
        }();
        return v;
    }
}

/// Handed to a type's Describe; records its fields and data limits.
template <class C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    /// Declares an authored field by its name in the data files; a second field of the same name is ignored.
    template <class V, class B>
    TypeBuilder& Field(std::string name, V B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the member must belong to the described type");
        static_assert(!std::is_function_v<V> && !std::is_const_v<V>, "a field must be a writable data member");
        if (info.FindField(name)) return *this;
        info.fields.push_back(FieldInfo{std::move(name), &ValueTypeOf<V>(),
                                        [member](void* owner) -> void* { return &(static_cast<C*>(owner)->*member); }});
        return *this;
    }

    /// Declares a data limit, checked on the loaded values; faults go to `issues`.
    TypeBuilder& Limit(std::function<void(const C&, DataIssues&)> check) {
        if (!check) return *this;
        info.limits.push_back([check = std::move(check)](const void* owner, DataIssues& issues) {
            check(*static_cast<const C*>(owner), issues);
        });
        return *this;
    }

private:
    TypeInfo& info;
};

}  // namespace Platform
