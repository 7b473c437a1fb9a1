/*
 * Owns the registered type descriptions and answers lookups by authored name or by C++ type.
 * Component names are found by a scan in registration order, C++ types through a map of pointers
 * into that same list.
 */
#include "platform/TypeRegistry.h"

#include <algorithm>

namespace Platform {

const TypeInfo* TypeRegistry::FindComponent(std::string_view name) const {
    for (const auto& t : types)
        if (t->isComponent && t->name == name) return t.get();
    return nullptr;
}

const TypeInfo* TypeRegistry::FindType(std::type_index type) const {
    const auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index type) const {
    const auto it = enums.find(type);
    return it == enums.end() ? nullptr : &it->second;
}

void TypeRegistry::AddLayer(std::string name, int number) {
    // Checked before try_emplace, so a rejected number does not leave an empty layer enum behind.
    if (LayerMask::Of(number) == 0) return;
    auto& values = enums.try_emplace(typeid(Layer), EnumInfo{"layer", {}, true}).first->second.values;
    if (std::any_of(values.begin(), values.end(),
                    [&](const auto& v) { return v.first == name || v.second == number; }))
        return;
    // Kept in the order of their numbers, as the fault lines list them.
    const auto at = std::find_if(values.begin(), values.end(), [&](const auto& v) { return v.second > number; });
    // With 0 and 8 listed, 5 goes in before 8, while 9 finds no greater number and goes at the
    // end.
    values.emplace(at, std::move(name), number);
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
    std::vector<std::string> out;
    for (const auto& t : types)
        if (t->isComponent) out.push_back(t->name);
    return out;
}

bool TypeRegistry::Taken(const std::string& name, std::type_index type) const {
    // Component names are what files write, so they must be unique; records are found by type.
    return byType.count(type) > 0 || FindComponent(name) != nullptr;
}

void TypeRegistry::Insert(std::unique_ptr<TypeInfo> info) {
    // The map takes the raw pointer before the move empties info; the TypeInfo itself stays on the
    // heap, so the pointer survives growth of the list.
    byType.emplace(info->type, info.get());
    types.push_back(std::move(info));
}

}  // namespace Platform
