/*
 * Tests the text side of the font atlas in two parts: UTF-8 decoding, which needs no font, and
 * glyph layout, which does. The layout tests share a fixture that loads an installed font, builds
 * text items with one fixed rectangle and reduces the returned quads to their outer edges. Those
 * edges are then compared with the rectangle, so alignment and wrapping are checked without
 * knowing the font's exact metrics.
 */
#include "app/frontend/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace App;

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("Ab"), (std::vector<std::uint32_t>{'A', 'b'}));
    EXPECT_EQ(DecodeUtf8("\xC3\xA9"), (std::vector<std::uint32_t>{0xE9}));          // é
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<std::uint32_t>{0x20AC}));    // €
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<std::uint32_t>{'?'}));              // cut short
    // The hex escape ends at the x because x is no hex digit; a follower such as a or 1 would be
    // swallowed into the escape. The bad follower is not consumed: it comes out as its own
    // character after the question mark.
    EXPECT_EQ(DecodeUtf8("\xC3x"), (std::vector<std::uint32_t>{'?', 'x'}));        // bad follower
    EXPECT_EQ(DecodeUtf8("\xFF"), (std::vector<std::uint32_t>{'?'}));
    EXPECT_TRUE(DecodeUtf8("").empty());
}

class FontAtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string path = FontAtlas::FindFontFile();
        // An empty path short-circuits, so Load is not tried on it. Skipping in SetUp also keeps
        // the test body from running with an unloaded font.
        if (path.empty() || !font.Load(path)) GTEST_SKIP() << "no font installed";
    }
    UiItem Text(std::string text, HorizontalAlign h, VerticalAlign v, bool wrap = true) {
        UiItem item;
        item.kind = UiItem::Kind::Text;
        // Spans x from 100 to 400 and y from 50 to 150; the expected edges in the tests follow
        // from these numbers.
        item.rect = {100, 50, 300, 100};
        item.text = std::move(text);
        item.fontSize = 20;
        item.horizontal = h;
        item.vertical = v;
        item.wrap = wrap;
        return item;
    }
    static float Left(const std::vector<GlyphQuad>& q) {
        float x = 1e9f;
        for (const GlyphQuad& g : q) x = std::min(x, g.x0);
        return x;
    }
    // With no quads this returns -1e9, which would pass an upper-bound check, so callers must also
    // establish that glyphs came back.
    static float Right(const std::vector<GlyphQuad>& q) {
        float x = -1e9f;
        for (const GlyphQuad& g : q) x = std::max(x, g.x1);
        return x;
    }
    static float Top(const std::vector<GlyphQuad>& q) {
        float y = 1e9f;
        for (const GlyphQuad& g : q) y = std::min(y, g.y0);
        return y;
    }
    FontAtlas font;
};

TEST_F(FontAtlasTest, AlignsInsideTheRectangle) {
    const auto left = font.Layout(Text("Coins", HorizontalAlign::Left, VerticalAlign::Top));
    const auto centre = font.Layout(Text("Coins", HorizontalAlign::Center, VerticalAlign::Middle));
    const auto right = font.Layout(Text("Coins", HorizontalAlign::Right, VerticalAlign::Bottom));
    ASSERT_EQ(left.size(), 5u);
    EXPECT_NEAR(Left(left), 100.0f, 3.0f);
    EXPECT_NEAR(Right(right), 400.0f, 3.0f);
    // The middle of the rectangle is 100 + 300 / 2 = 250.
    EXPECT_NEAR((Left(centre) + Right(centre)) * 0.5f, 250.0f, 3.0f);
    // Y grows downwards, so a smaller top means higher on the screen.
    EXPECT_LT(Top(left), Top(centre));
    EXPECT_LT(Top(centre), Top(right));
    EXPECT_GE(Top(left), 50.0f);
}

TEST_F(FontAtlasTest, WrapsAtSpacesToStayInsideTheWidth) {
    const std::string longText = "shoot the barrel to blow the barriers away and walk on to the next zone";
    const auto wrapped = font.Layout(Text(longText, HorizontalAlign::Left, VerticalAlign::Top, true));
    const auto oneLine = font.Layout(Text(longText, HorizontalAlign::Left, VerticalAlign::Top, false));
    EXPECT_LE(Right(wrapped), 400.0f + 1.0f);
    EXPECT_GT(Right(oneLine), 400.0f);
    EXPECT_EQ(wrapped.size(), oneLine.size());  // same glyphs, only placed on more lines
}

TEST_F(FontAtlasTest, EmptyOrSizelessTextDrawsNothing) {
    EXPECT_TRUE(font.Layout(Text("", HorizontalAlign::Left, VerticalAlign::Top)).empty());
    UiItem zero = Text("x", HorizontalAlign::Left, VerticalAlign::Top);
    zero.fontSize = 0.0f;
    EXPECT_TRUE(font.Layout(zero).empty());
    EXPECT_EQ(font.MeasureWidth("", 20.0f), 0.0f);
}

TEST_F(FontAtlasTest, ManySizesFillTheAtlasWithoutFailingEarlierOnes) {
    for (int size = FontAtlas::MIN_PIXEL_SIZE; size <= FontAtlas::MAX_PIXEL_SIZE; ++size)
        font.MeasureWidth("W", static_cast<float>(size));
    EXPECT_GT(font.MeasureWidth("W", 20.0f), 0.0f);
}

// A banner that pulses from 0 to 1.5 times a large size and a panel that pops pass through every
// size on the way; the atlas still has room for the sizes that come after.
TEST_F(FontAtlasTest, AnimatedSizesDoNotFillTheAtlas) {
    UiItem item = Text("GO TO THE HELICOPTER", HorizontalAlign::Center, VerticalAlign::Middle, false);
    // Steps of 0.25 are exact in a float, so the loop reaches 120 itself: 477 sizes in all.
    for (float size = 1.0f; size <= 120.0f; size += 0.25f) {
        item.fontSize = size;
        font.Layout(item);
    }
    item.fontSize = 90.0f;  // the peak of a level banner's pulse
    EXPECT_FALSE(font.Layout(item).empty());
    item.fontSize = 34.0f;
    const auto quads = font.Layout(item);
    ASSERT_FALSE(quads.empty());
    // Expects about 24.8 for the capital G, give or take 6.8; the same letter laid out at size 20
    // would be near 14.6 and fail.
    EXPECT_NEAR(quads.front().y1 - quads.front().y0, 34.0f * 0.73f, 34.0f * 0.2f);  // drawn at the size asked
}
