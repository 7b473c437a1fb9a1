// The site items' spreading on the screen, by its rules: off the soldier, apart from each other,
// on the screen, and no further from where the sites put them than that asks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ItemSpread.h"

namespace {

using Platform::ScreenRect;
using Platform::Vec2;

const Vec2 SCREEN{1280.0f, 720.0f};
constexpr float GAP = 10.0f;
// An item's size and the soldier's box in the middle of the screen.
constexpr float W = 280.0f, H = 158.0f;
const ScreenRect SOLDIER{620.0f, 330.0f, 40.0f, 80.0f};
const ScreenRect NO_SOLDIER{};
// A portrait screen holds two items side by side, not three; its soldier a little below the middle.
const Vec2 PORTRAIT{720.0f, 1280.0f};
const ScreenRect PORTRAIT_SOLDIER{340.0f, 640.0f, 40.0f, 80.0f};
// The game's items and the soldier where the portrait camera stands him, in the lower third: a
// row of three items is too wide for the screen, two rows of the activation item too tall for
// the room below his feet. Its buttons are a finger wide (56 pixels) down to 56/72 of its size.
constexpr float ACT_W = 330.0f, ACT_H = 236.0f, UPG_W = 280.0f, UPG_H = 158.0f;
constexpr float FINGER_SCALE = 56.0f / 72.0f;
const ScreenRect LOW_SOLDIER{335.0f, 830.0f, 50.0f, 95.0f};

bool Meet(const ScreenRect& a, const ScreenRect& b, float gap) {
    return a.width > 0 && b.width > 0 && a.x < b.x + b.width + gap && b.x < a.x + a.width + gap &&
           a.y < b.y + b.height + gap && b.y < a.y + a.height + gap;
}

TEST(ItemSpreadTest, ItemsEndOffTheSoldierApartAndOnTheScreen) {
    struct Case {
        const char* what;
        std::vector<ScreenRect> items;
        ScreenRect soldier;
        std::vector<ScreenRect> expected;  // empty: only the rules are checked
        Vec2 screen = SCREEN;
        float minScale = 1.0f;
        // The scale every item ends at, the same for all: from `least` to `most`.
        float least = 1.0f, most = 1.0f;
        // Nothing over the lane ahead of him: every item's top at his head or below.
        bool clearAhead = false;
    };
    const std::vector<Case> cases = {
        {"a lone item clear of everything stays", {{100, 100, W, H}}, SOLDIER, {{100, 100, W, H}}},
        {"no item, nothing to do", {}, SOLDIER, {}},
        {"an item touching the soldier's feet drops below them",
         {{500, 400, W, H}}, SOLDIER, {{500, 410 + GAP, W, H}}},
        {"an item over the soldier's side drops below him too",
         {{655, 300, W, H}}, SOLDIER, {{655, 410 + GAP, W, H}}},
        {"two items side by side that meet move apart by half each",
         {{400, 500, W, H}, {600, 520, W, H}}, NO_SOLDIER,
         {{400 - (80 + GAP) / 2, 500, W, H}, {600 + (80 + GAP) / 2, 520, W, H}}},
        {"one under the other: the lower drops below the upper",
         {{500, 300, W, H}, {540, 400, W, H}}, NO_SOLDIER, {{500, 300, W, H}, {540, 300 + H + GAP, W, H}}},
        {"one under the other with no room below: side by side",
         {{500, 450, W, H}, {540, 500, W, H}}, NO_SOLDIER, {}},
        {"an item past the screen's edge comes back in", {{1100, 600, W, H}}, NO_SOLDIER,
         {{SCREEN.x - GAP - W, SCREEN.y - GAP - H, W, H}}},
        {"no room below the soldier: the item steps aside",
         {{560, 600, W, H}}, {620.0f, 500.0f, 40.0f, 100.0f}, {}},
        {"three items on one spot all come apart", {{500, 400, W, H}, {500, 400, W, H}, {500, 400, W, H}},
         NO_SOLDIER, {}},
        {"two items over the soldier, one above the other", {{560, 300, W, H}, {600, 380, W, H}}, SOLDIER, {}},
        {"three items in a row on a portrait screen go in two rows below his feet, left to right as they stood",
         {{80, 700, W, H}, {220, 700, W, H}, {360, 700, W, H}}, PORTRAIT_SOLDIER,
         {{(720 - 2 * W - GAP) / 2, 720 + GAP, W, H}, {(720 - W) / 2, 720 + 2 * GAP + H, W, H},
          {(720 + GAP) / 2, 720 + GAP, W, H}},
         PORTRAIT},
        {"three upgrade items that fit in two rows below him there keep their size",
         {{0, 860, UPG_W, UPG_H}, {220, 850, UPG_W, UPG_H}, {440, 860, UPG_W, UPG_H}}, LOW_SOLDIER, {}, PORTRAIT,
         FINGER_SCALE, 1.0f, 1.0f, true},
        {"three activation items too tall for two rows below him: one at each of his sides, one below "
         "his feet, all a little smaller but their buttons a finger wide",
         {{-55, 850, ACT_W, ACT_H}, {195, 840, ACT_W, ACT_H}, {445, 850, ACT_W, ACT_H}}, LOW_SOLDIER, {}, PORTRAIT,
         FINGER_SCALE, FINGER_SCALE, 0.95f, true},
        {"three activation items on one spot in front of him go the same way",
         {{195, 850, ACT_W, ACT_H}, {195, 850, ACT_W, ACT_H}, {195, 850, ACT_W, ACT_H}}, LOW_SOLDIER, {}, PORTRAIT,
         FINGER_SCALE, FINGER_SCALE, 0.95f, true},
        {"no room at his sides (he fills the middle): the rows below his feet shrink as far as they must",
         {{-55, 720, ACT_W, ACT_H}, {195, 720, ACT_W, ACT_H}, {445, 720, ACT_W, ACT_H}}, {200, 700, 320, 80}, {},
         PORTRAIT, 0.5f, 0.9f, 0.999f, true},
        {"items never shrink past what their buttons allow: with no room below his head, over it",
         {{-55, 1000, ACT_W, ACT_H}, {195, 1000, ACT_W, ACT_H}, {445, 1000, ACT_W, ACT_H}},
         {335, 1100, 50, 95}, {}, PORTRAIT, FINGER_SCALE, FINGER_SCALE, 1.0f},
        {"three items on one spot on a portrait screen", {{220, 700, W, H}, {220, 700, W, H}, {220, 700, W, H}},
         PORTRAIT_SOLDIER, {}, PORTRAIT},
        {"four items on a portrait screen, no room below him: two rows above his head",
         {{0, 1100, W, H}, {150, 1100, W, H}, {300, 1100, W, H}, {450, 1100, W, H}},
         {340.0f, 1000.0f, 40.0f, 80.0f}, {}, PORTRAIT},
    };
    for (const Case& c : cases) {
        std::vector<ScreenRect> items = c.items;
        Gameplay::ItemSpread::Spread(items, c.soldier, c.screen, GAP, c.minScale);
        ASSERT_EQ(items.size(), c.items.size()) << c.what;
        if (!c.expected.empty())
            for (std::size_t i = 0; i < items.size(); ++i) {
                EXPECT_FLOAT_EQ(items[i].x, c.expected[i].x) << c.what << ", item " << i;
                EXPECT_FLOAT_EQ(items[i].y, c.expected[i].y) << c.what << ", item " << i;
            }
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ScreenRect& r = items[i];
            const float scale = r.width / c.items[i].width;
            EXPECT_NEAR(r.height / c.items[i].height, scale, 1e-4f) << c.what << ": item " << i << " keeps its shape";
            EXPECT_NEAR(scale, items[0].width / c.items[0].width, 1e-4f) << c.what << ": all shrink alike";
            EXPECT_TRUE(scale >= c.least - 1e-4f && scale <= c.most + 1e-4f)
                << c.what << ": item " << i << " at scale " << scale;
            if (c.clearAhead) {
                EXPECT_GE(r.y, c.soldier.y - 0.01f) << c.what << ": item " << i << " over the lane ahead";
            }
            EXPECT_FALSE(Meet(r, c.soldier, GAP - 0.01f)) << c.what << ": item " << i << " on the soldier";
            EXPECT_TRUE(r.x >= GAP - 0.01f && r.y >= GAP - 0.01f && r.x + r.width <= c.screen.x - GAP + 0.01f &&
                        r.y + r.height <= c.screen.y - GAP + 0.01f)
                << c.what << ": item " << i << " off the screen";
            for (std::size_t j = i + 1; j < items.size(); ++j)
                EXPECT_FALSE(Meet(r, items[j], GAP - 0.01f)) << c.what << ": items " << i << " and " << j << " meet";
        }
    }
}

// Each frame starts again from where the sites put the items: the same input gives the same answer.
TEST(ItemSpreadTest, TheSameItemsGiveTheSamePlaces) {
    const std::vector<ScreenRect> start = {{500, 400, W, H}, {520, 430, W, H}, {610, 380, W, H}};
    std::vector<ScreenRect> a = start, b = start;
    Gameplay::ItemSpread::Spread(a, SOLDIER, SCREEN, GAP);
    Gameplay::ItemSpread::Spread(b, SOLDIER, SCREEN, GAP);
    EXPECT_EQ(a, b);
}

}  // namespace
