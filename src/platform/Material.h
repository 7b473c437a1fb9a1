#pragma once
// Surface properties of one renderer: named colours and floats. "_Color" is the main colour;
// the outline shader reads "_OutlineColor" and "_Outline". A value type: each renderer owns
// its copy, so changing one barrel's outline never lights up another. A material holds a
// handful of properties, so they sit in short lists that data files can write directly (their
// storage comes from the block pool, as the renderers' own).
#include <string>
#include <string_view>
#include <vector>

#include "platform/BlockPool.h"
#include "platform/Math.h"

namespace Platform {

template <class C>
class TypeBuilder;

/// One named colour property, as authored: { "name": "_Color", "value": "#ff8800" }.
struct MaterialColor {
    std::string name;
    Color value;
    bool operator==(const MaterialColor&) const = default;
    /// Authored fields: name, value.
    static void Describe(TypeBuilder<MaterialColor>& t);
};

/// One named float property, as authored: { "name": "_Outline", "value": 1 }.
struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    bool operator==(const MaterialFloat&) const = default;
    /// Authored fields: name, value.
    static void Describe(TypeBuilder<MaterialFloat>& t);
};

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
    bool HasColor(std::string_view name) const;

    /// Sets a named float property.
    void SetFloat(std::string_view name, float value);
    /// A named float, or `fallback` when it was never set.
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    /// True once the float was set.
    bool HasFloat(std::string_view name) const;

    /// Every property, for the renderer, in the order they were first set.
    using ColorList = BlockPool::List<MaterialColor>;
    using FloatList = BlockPool::List<MaterialFloat>;
    const ColorList& Colors() const { return colors; }
    const FloatList& Floats() const { return floats; }

    /// The same properties with the same values, whatever order they were set in.
    bool operator==(const Material& other) const;

    /// Authored fields: colors, floats (lists of named values); a name given twice is refused.
    static void Describe(TypeBuilder<Material>& t);

private:
    ColorList colors;
    FloatList floats;
};

}  // namespace Platform
