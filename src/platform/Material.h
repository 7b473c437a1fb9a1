#pragma once
// Surface properties of one renderer: named colours and floats. "_Color" is the main colour;
// the outline shader reads "_OutlineColor" and "_Outline". A value type: each renderer owns
// its copy, so changing one barrel's outline never lights up another.
#include <map>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace Platform {

class Material {
public:
    static constexpr std::string_view MAIN_COLOR = "_Color";

    Material() = default;
    explicit Material(const Color& mainColor) { SetColor(MAIN_COLOR, mainColor); }

    /// The main colour ("_Color"); white when never set.
    Color MainColor() const { return GetColor(MAIN_COLOR, Color{}); }
    void SetMainColor(const Color& value) { SetColor(MAIN_COLOR, value); }

    /// Sets a named colour property.
    void SetColor(std::string_view name, const Color& value);
    /// A named colour, or `fallback` when it was never set.
    Color GetColor(std::string_view name, const Color& fallback = Color{0.0f, 0.0f, 0.0f, 0.0f}) const;
    /// True once the colour was set.
    bool HasColor(std::string_view name) const { return colors.find(name) != colors.end(); }

    /// Sets a named float property.
    void SetFloat(std::string_view name, float value);
    /// A named float, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    /// True once the float was set.
    bool HasFloat(std::string_view name) const { return floats.find(name) != floats.end(); }

    /// Every property, for the renderer.
    const std::map<std::string, Color, std::less<>>& Colors() const { return colors; }
    const std::map<std::string, float, std::less<>>& Floats() const { return floats; }

    bool operator==(const Material&) const = default;

private:
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, float, std::less<>> floats;
};

}  // namespace Platform
