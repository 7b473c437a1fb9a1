#include "platform/Material.h"

namespace Platform {

void Material::SetColor(std::string_view name, const Color& value) {
    const auto it = colors.find(name);
    if (it != colors.end()) it->second = value;
    else colors.emplace(std::string(name), value);
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    const auto it = colors.find(name);
    return it == colors.end() ? fallback : it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    const auto it = floats.find(name);
    if (it != floats.end()) it->second = value;
    else floats.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto it = floats.find(name);
    return it == floats.end() ? fallback : it->second;
}

}  // namespace Platform
