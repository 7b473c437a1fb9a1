/*
 * Bakes the glyphs of one TrueType font into a shared atlas with stb_truetype and turns text into
 * textured quads. Load parses the font and starts a fresh atlas; until it succeeds there is
 * nothing to draw with. Layout and MeasureWidth then ask BakedFor for a size, which packs it on
 * first use and hands out the stored bake afterwards. Text runs through BreakLines, DecodeUtf8 and
 * GlyphIndex to reach its packed glyphs. Since a layout can add pixels to the atlas, TakeChanged
 * has to be asked after the layouts of a frame and before their quads are drawn.
 */
#include "app/frontend/FontAtlas.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace App {

namespace {
// Printable ASCII and Latin-1: enough for every text this game shows.
constexpr int FIRST_ASCII = 32, ASCII_COUNT = 95;
constexpr int FIRST_LATIN = 160, LATIN_COUNT = 96;
constexpr std::uint32_t FALLBACK = '?';

// Slot of a code point in Baked::chars, ASCII first and Latin-1 behind it: U+00E9 is 233 and lands
// at 95 + 233 - 160 = 168. Anything outside both ranges gets the slot of '?', 31, so the result
// can index the table unchecked.
int GlyphIndex(std::uint32_t cp) {
    if (cp >= FIRST_ASCII && cp < FIRST_ASCII + ASCII_COUNT) return static_cast<int>(cp) - FIRST_ASCII;
    if (cp >= FIRST_LATIN && cp < FIRST_LATIN + LATIN_COUNT)
        return ASCII_COUNT + static_cast<int>(cp) - FIRST_LATIN;
    return static_cast<int>(FALLBACK) - FIRST_ASCII;
}
}  // namespace

// info points into fontData and pack writes into pixels, so neither buffer may be reallocated
// while these are in use. packing is true while a stbtt_PackEnd is still owed.
struct FontAtlas::State {
    stbtt_fontinfo info{};
    stbtt_pack_context pack{};
    bool packing = false;
};

struct FontAtlas::Baked {
    int pixelSize = 0;
    stbtt_packedchar chars[ASCII_COUNT + LATIN_COUNT]{};
    float ascent = 0.0f, lineHeight = 0.0f;
};

std::vector<std::uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; -1 marks a stray continuation byte
        // or a value no sequence starts with.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text also becomes '?', which keeps the reads of
        // text[i + k] in bounds.
        if (extra < 0 || i + extra >= text.size()) {
            out.push_back(FALLBACK);
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte. For C3 A9 that is 0xC3 & 0x1F = 3, and the loop
        // makes (3 << 6) | 0x29 = 233.
        std::uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Skips just the lead byte, so a good character behind it survives: C3 41 decodes to '?'
        // and 'A'.
        if (!ok) {
            out.push_back(FALLBACK);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

FontAtlas::FontAtlas() : pixels(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE, 0), state(std::make_unique<State>()) {}

FontAtlas::~FontAtlas() {
    if (state->packing) stbtt_PackEnd(&state->pack);
}

std::string FontAtlas::FindFontFile(const std::string& family) {
    std::string path;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family.c_str()));
    if (pattern) {
        // fontconfig expects both substitutions before a match; they fill in aliases and defaults
        // the pattern lacks.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            // The string belongs to match, so it is copied into path before match is destroyed.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
                path = reinterpret_cast<const char*>(file);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return path;
}

bool FontAtlas::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&state->info, data.data(), offset)) return false;
    if (state->packing) stbtt_PackEnd(&state->pack);
    fontData = std::move(data);
    stbtt_InitFont(&state->info, fontData.data(), offset);  // again: the bytes moved
    std::fill(pixels.begin(), pixels.end(), 0);
    baked.clear();
    full = false;
    // One pixel of padding keeps neighbouring glyphs from bleeding into each other when the atlas
    // is sampled with filtering.
    state->packing = stbtt_PackBegin(&state->pack, pixels.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr) != 0;
    if (state->packing) stbtt_PackSetOversampling(&state->pack, 1, 1);
    changed = true;
    return state->packing;
}

bool FontAtlas::TakeChanged() {
    const bool was = changed;
    changed = false;
    return was;
}

// Small text is baked at its own whole size to stay crisp. Above that, sizes share a ladder of
// bakes a quarter apart, drawn scaled down from the next step up: a banner that grows or a panel
// that pops passes through dozens of sizes and would otherwise fill the atlas in one pulse.
int FontAtlas::BakeSize(float pixelSize) {
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), MIN_PIXEL_SIZE, MAX_PIXEL_SIZE);
    if (size <= EXACT_PIXEL_SIZES) return size;
    // 45 climbs 32, 40, 50 and is baked at 50; 155 climbs to 190.7 and is capped at 160.
    float step = static_cast<float>(EXACT_PIXEL_SIZES);
    while (step < static_cast<float>(size)) step *= 1.25f;
    return std::min(static_cast<int>(std::ceil(step)), MAX_PIXEL_SIZE);
}

// Finds or makes the bake for a size; null means nothing can be drawn at it. The pointer stays
// good until the next Load, since the map holds each bake on the heap.
FontAtlas::Baked* FontAtlas::BakedFor(float pixelSize) {
    // The negated comparison refuses NaN as well as zero and negative sizes.
    if (!IsLoaded() || !state->packing || !(pixelSize > 0.0f)) return nullptr;
    const int size = BakeSize(pixelSize);
    if (auto it = baked.find(size); it != baked.end()) return it->second.get();
    if (full) return nullptr;

    auto entry = std::make_unique<Baked>();
    entry->pixelSize = size;
    stbtt_pack_range ranges[2]{};
    ranges[0].font_size = static_cast<float>(size);
    ranges[0].first_unicode_codepoint_in_range = FIRST_ASCII;
    ranges[0].num_chars = ASCII_COUNT;
    ranges[0].chardata_for_range = entry->chars;
    ranges[1].font_size = static_cast<float>(size);
    ranges[1].first_unicode_codepoint_in_range = FIRST_LATIN;
    ranges[1].num_chars = LATIN_COUNT;
    // Has to start where GlyphIndex puts Latin-1.
    ranges[1].chardata_for_range = entry->chars + ASCII_COUNT;
    if (!stbtt_PackFontRanges(&state->pack, fontData.data(), 0, ranges, 2)) {
        // The atlas is full: keep what is there and draw nothing at new sizes.
        full = true;
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&state->info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&state->info, static_cast<float>(size));
    entry->ascent = ascent * scale;
    // descent is negative in stb_truetype, so subtracting it adds the part below the baseline.
    entry->lineHeight = (ascent - descent + gap) * scale;
    changed = true;
    Baked* raw = entry.get();
    baked[size] = std::move(entry);
    return raw;
}

// Works from the font's own metrics, so it needs no bake and holds even when the atlas is full;
// without a font it falls back to pixelSize itself.
float FontAtlas::LineHeight(float pixelSize) const {
    if (!IsLoaded()) return pixelSize;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&state->info, &ascent, &descent, &gap);
    return (ascent - descent + gap) * stbtt_ScaleForPixelHeight(&state->info, pixelSize);
}

// Adds up advances without kerning, in pixels of the bake rather than of the size asked for.
float FontAtlas::LineWidth(const std::vector<std::uint32_t>& codepoints, Baked& b) const {
    float width = 0.0f;
    for (const std::uint32_t cp : codepoints) width += b.chars[GlyphIndex(cp)].xadvance;
    return width;
}

float FontAtlas::MeasureWidth(std::string_view text, float pixelSize) {
    Baked* b = BakedFor(pixelSize);
    if (!b) return 0.0f;
    float widest = 0.0f;
    for (const std::string& line : BreakLines(text, pixelSize, 0.0f, false))
        widest = std::max(widest, LineWidth(DecodeUtf8(line), *b));
    return widest;
}

std::vector<std::string> FontAtlas::BreakLines(std::string_view text, float pixelSize, float maxWidth,
                                               bool wrap) {
    std::vector<std::string> lines;
    Baked* b = BakedFor(pixelSize);
    std::size_t start = 0;
    // The <= gives empty text one empty line, and a text ending in a newline an empty last line.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view paragraph = text.substr(start, end - start);
        if (!wrap || !b || maxWidth <= 0.0f) {
            lines.emplace_back(paragraph);
        } else {
            // Greedy: add words while the line fits; a word wider than the line stands alone.
            std::string line;
            std::size_t pos = 0;
            while (pos <= paragraph.size()) {
                std::size_t space = std::min(paragraph.find(' ', pos), paragraph.size());
                const std::string word(paragraph.substr(pos, space - pos));
                const std::string tryLine = line.empty() ? word : line + " " + word;
                if (!line.empty() && LineWidth(DecodeUtf8(tryLine), *b) > maxWidth) {
                    lines.push_back(line);
                    line = word;
                } else {
                    line = tryLine;
                }
                pos = space + 1;
            }
            lines.push_back(line);
        }
        start = end + 1;
    }
    return lines;
}

std::vector<GlyphQuad> FontAtlas::Layout(const UiItem& item) {
    std::vector<GlyphQuad> quads;
    Baked* b = BakedFor(item.fontSize);
    if (!b || item.text.empty()) return quads;
    // Glyphs are baked at a whole pixel size; scale them to the exact size asked for.
    const float scale = item.fontSize / static_cast<float>(b->pixelSize);
    const float lineHeight = b->lineHeight * scale;
    // LineWidth measures in baked pixels, so the limit is converted to them: size 45 is baked at
    // 50, scale is 0.9, and a rect 180 wide allows 200.
    const std::vector<std::string> lines =
        BreakLines(item.text, item.fontSize, item.rect.width / scale, item.wrap);
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = item.rect.y;
    if (item.vertical == VerticalAlign::Middle) top += (item.rect.height - blockHeight) * 0.5f;
    if (item.vertical == VerticalAlign::Bottom) top += item.rect.height - blockHeight;

    const float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::uint32_t> cps = DecodeUtf8(lines[i]);
        const float width = LineWidth(cps, *b) * scale;
        float x = item.rect.x;
        if (item.horizontal == HorizontalAlign::Center) x += (item.rect.width - width) * 0.5f;
        if (item.horizontal == HorizontalAlign::Right) x += item.rect.width - width;
        const float baseline = top + lineHeight * static_cast<float>(i) + b->ascent * scale;
        for (const std::uint32_t cp : cps) {
            const stbtt_packedchar& pc = b->chars[GlyphIndex(cp)];
            // Glyphs without ink, such as the space, add no quad but still move the pen.
            if (pc.x1 > pc.x0 && pc.y1 > pc.y0) {
                // Snap the pen to whole pixels so small text stays crisp.
                const float px = std::round(x), py = std::round(baseline);
                quads.push_back({px + pc.xoff * scale, py + pc.yoff * scale, px + pc.xoff2 * scale,
                                 py + pc.yoff2 * scale, pc.x0 * inv, pc.y0 * inv, pc.x1 * inv, pc.y1 * inv});
            }
            // x itself stays unrounded, so the snapping error of one glyph does not add up along
            // the line.
            x += pc.xadvance * scale;
        }
    }
    return quads;
}

}  // namespace App
