#pragma once
// The names the data files may use: component types, plain records and enums, each registered
// once by its layer's registration list (Platform::RegisterPlatformTypes,
// Gameplay::RegisterGameTypes). Nothing registers itself: a static library would drop it.
// The registry must outlive every template loaded with it.
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/LayerMask.h"
#include "platform/TypeBuilder.h"

namespace Platform {

/// An enum's authored names and their values.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, long long>> values;
    /// Also written as its number (a layer): only the numbers listed are values.
    bool numbered = false;
};

class TypeRegistry {
public:
    TypeRegistry() = default;
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    /// Registers component type T under `name`; its fields come from T::Describe, if it has one.
    /// A second registration of the name or of the type is ignored.
    template <class T>
    void AddComponent(std::string name) {
        static_assert(std::is_base_of_v<Component, T> && !std::is_abstract_v<T>,
                      "only concrete component types can be placed in data");
        if (Taken(name, typeid(T))) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->isComponent = true;
        info->add = [](SceneObject& object) -> Component* { return object.AddComponent<T>(); };
        info->make = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        info->ownerOf = [](Component* c) -> void* { return static_cast<void*>(static_cast<T*>(c)); };
        TypeBuilder<T> builder(*info);
        if constexpr (Detail::Describable<T>) T::Describe(builder);
        Insert(std::move(info));
    }

    /// Registers plain record type R (a struct with a Describe) under `name`.
    template <class R>
    void AddRecord(std::string name) {
        static_assert(Detail::Describable<R> && !std::is_base_of_v<Component, R>, "a record needs a Describe");
        if (Taken(name, typeid(R))) return;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(R);
        TypeBuilder<R> builder(*info);
        R::Describe(builder);
        Insert(std::move(info));
    }

    /// Registers enum E under `name` with the names its values are written as.
    template <class E>
    void AddEnum(std::string name, std::initializer_list<std::pair<std::string_view, E>> values) {
        static_assert(std::is_enum_v<E>);
        if (enums.count(typeid(E))) return;
        EnumInfo info{std::move(name), {}};
        for (const auto& [valueName, value] : values)
            info.values.emplace_back(std::string(valueName), static_cast<long long>(value));
        enums.emplace(typeid(E), std::move(info));
    }

    /// Names physics layer `number` (0..31) `name`, the name data writes it as (see Layer). A name
    /// or a number named before keeps its first name; a number outside 0..31 is ignored.
    void AddLayer(std::string name, int number);

    /// The component type registered as `name`, or null.
    const TypeInfo* FindComponent(std::string_view name) const;
    /// The component type or record registered for a C++ type, or null.
    const TypeInfo* FindType(std::type_index type) const;
    /// The enum registered for a C++ enum type, or null.
    const EnumInfo* FindEnum(std::type_index type) const;
    /// Names of every registered component type, in registration order.
    std::vector<std::string> ComponentNames() const;

private:
    bool Taken(const std::string& name, std::type_index type) const;
    void Insert(std::unique_ptr<TypeInfo> info);

    std::vector<std::unique_ptr<TypeInfo>> types;  // registration order; addresses stay put
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

}  // namespace Platform
