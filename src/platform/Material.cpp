/*
 * Keeps a material's properties in two unsorted lists, one of colours and one of floats, and finds
 * an entry by a linear search on its name. Setting a property overwrites the entry found or
 * appends a new one, so the setters never add a second entry of a name. Authored data could, so
 * the limit registered in Material's Describe checks both lists. Equality ignores order and relies
 * on the same uniqueness.
 */
#include "platform/Material.h"

#include <algorithm>
#include <set>

#include "platform/TypeBuilder.h"

namespace Platform {

namespace {
template <class List>
auto FindEntry(List& list, std::string_view name) {
    return std::find_if(list.begin(), list.end(), [name](const auto& e) { return e.name == name; });
}

// With unique names, equal sizes and a match in `b` for each entry of `a` are enough, so no second
// pass from `b` to `a` is needed. A NaN value makes a list differ even from its own copy.
template <class List>
bool SameEntries(const List& a, const List& b) {
    if (a.size() != b.size()) return false;
    return std::all_of(a.begin(), a.end(), [&b](const auto& e) {
        const auto it = FindEntry(b, e.name);
        return it != b.end() && *it == e;
    });
}

// Lookups take the first entry of a name, so a second one in a file would be silently dead.
template <class List>
void CheckNames(const List& list, const char* field, DataIssues& issues) {
    // Holds views into the list's own strings, so the list must not change during the loop.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string at = std::string("/") + field + "/" + std::to_string(i) + "/name";
        // An empty name is reported here and not recorded, so two empty names are not also called
        // duplicates. A second "_Color" at index 1 of the colours is reported at "/colors/1/name".
        if (list[i].name.empty()) issues.Fail(at, "a property name is needed, such as \"_Color\"");
        else if (!seen.insert(list[i].name).second) issues.Fail(at, "\"" + list[i].name + "\" is already set above");
    }
}
}  // namespace

void MaterialColor::Describe(TypeBuilder<MaterialColor>& t) {
    t.Field("name", &MaterialColor::name);
    t.Field("value", &MaterialColor::value);
}

void MaterialFloat::Describe(TypeBuilder<MaterialFloat>& t) {
    t.Field("name", &MaterialFloat::name);
    t.Field("value", &MaterialFloat::value);
}

void Material::Describe(TypeBuilder<Material>& t) {
    t.Field("colors", &Material::colors);
    t.Field("floats", &Material::floats);
    t.Limit([](const Material& m, DataIssues& issues) {
        CheckNames(m.colors, "colors", issues);
        CheckNames(m.floats, "floats", issues);
    });
}

void Material::SetColor(std::string_view name, const Color& value) {
    const auto it = FindEntry(colors, name);
    if (it != colors.end()) it->value = value;
    else colors.push_back({std::string(name), value});
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    const auto it = FindEntry(colors, name);
    return it == colors.end() ? fallback : it->value;
}

bool Material::HasColor(std::string_view name) const { return FindEntry(colors, name) != colors.end(); }

void Material::SetFloat(std::string_view name, float value) {
    const auto it = FindEntry(floats, name);
    if (it != floats.end()) it->value = value;
    else floats.push_back({std::string(name), value});
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = FindEntry(floats, name);
    return it == floats.end() ? fallback : it->value;
}

bool Material::HasFloat(std::string_view name) const { return FindEntry(floats, name) != floats.end(); }

bool Material::operator==(const Material& other) const {
    return SameEntries(colors, other.colors) && SameEntries(floats, other.floats);
}

}  // namespace Platform
