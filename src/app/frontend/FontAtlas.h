#pragma once
// One TrueType font packed into one alpha atlas, a pixel size at a time as sizes are asked for,
// and the layout of a text into glyph quads. Pure CPU work: the renderer uploads the pixels.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/frontend/DrawList.h"

namespace App {

/// One glyph on screen: pixel corners and atlas coordinates (0..1).
struct GlyphQuad {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    /// Edge length in pixels of the square atlas.
    static constexpr int ATLAS_SIZE = 2048;
    /// Pixel sizes are rounded and kept in this range.
    static constexpr int MIN_PIXEL_SIZE = 6;
    static constexpr int MAX_PIXEL_SIZE = 160;
    /// Sizes up to this are baked exactly; larger ones on a ladder of steps a quarter apart.
    static constexpr int EXACT_PIXEL_SIZES = 32;

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    /// The file of the font fontconfig picks for `family`; empty when none is found.
    static std::string FindFontFile(const std::string& family = "DejaVu Sans");
    /// Reads a .ttf file; false (and nothing drawn) when it cannot be read or parsed.
    bool Load(const std::string& path);
    bool IsLoaded() const { return !fontData.empty(); }

    /// Width in pixels of the widest line of `text` at `pixelSize`.
    float MeasureWidth(std::string_view text, float pixelSize);
    /// Pixel distance between two baselines at `pixelSize`.
    float LineHeight(float pixelSize) const;
    /// Glyph quads of `text` laid out in `rect` with the item's size, alignment and wrapping.
    std::vector<GlyphQuad> Layout(const UiItem& item);

    /// ATLAS_SIZE * ATLAS_SIZE alpha bytes.
    const std::uint8_t* Pixels() const { return pixels.data(); }
    /// True once after the atlas gained glyphs; the renderer then uploads it again.
    bool TakeChanged();

private:
    struct Baked;
    Baked* BakedFor(float pixelSize);
    static int BakeSize(float pixelSize);
    std::vector<std::string> BreakLines(std::string_view text, float pixelSize, float maxWidth, bool wrap);
    float LineWidth(const std::vector<std::uint32_t>& codepoints, Baked& baked) const;

    std::vector<std::uint8_t> fontData;
    std::vector<std::uint8_t> pixels;
    struct State;
    std::unique_ptr<State> state;
    std::map<int, std::unique_ptr<Baked>> baked;
    bool changed = false;
    bool full = false;
};

/// Unicode code points of UTF-8 text; malformed bytes become '?'.
std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace App
