/*
 * Checks how UiLayout turns anchors, pivots, offsets and sizes into screen rectangles, and which
 * widgets it lists for drawing in what order. The fixture holds one canvas authored for 1080 by
 * 1920, and most expected numbers follow from its scale on a portrait or a landscape screen. Apply
 * stores the rectangles in the UiRects, so it has to run before Rect or Scale is read; Elements
 * returns the visible widgets together with the opacity and input flags gathered from the panel
 * groups above them. A last test covers the clamping of fill and opacity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"

using namespace Platform;

namespace {

const Vec2 PORTRAIT{540.0f, 960.0f};     // half the reference: scale 0.5
// Width asks for 1920/1080 = 1.778 and height for 1080/1920 = 0.5625. Their geometric mean is 1,
// whereas a plain average would give 1.17.
const Vec2 LANDSCAPE{1920.0f, 1080.0f};  // halfway match of a wide screen: scale 1

// Compares field by field within a thousandth of a pixel, so a failure shows which side is off and
// float rounding does not count.
void ExpectRect(const ScreenRect& actual, const ScreenRect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.width, expected.width, 1e-3f) << what;
    EXPECT_NEAR(actual.height, expected.height, 1e-3f) << what;
}

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = scene.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->SetReferenceResolution({1080.0f, 1920.0f});
        canvas->SetMatchWidthOrHeight(0.5f);
    }
    // Position and size are in reference units and get multiplied by the canvas scale. The size is
    // added to the span between the anchors, so with stretched anchors a negative size makes
    // margins. The scene owns the returned rect.
    UiRect* Widget(const std::string& name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                   Vec2 position, Vec2 size) {
        UiRect* r = scene.CreateObject(name, parent)->AddComponent<UiRect>();
        r->SetAnchors(anchorMin, anchorMax);
        r->SetPivot(pivot);
        r->SetAnchoredPosition(position);
        r->SetSizeDelta(size);
        return r;
    }
    Scene scene;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
};

TEST_F(UiLayoutTest, ScaleFollowsWidthHeightOrBlend) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    // The portrait screen is half the reference both ways, so the match value makes no difference
    // there. A screen of zero size must give scale 1 rather than 0 or a NaN.
    const Case cases[] = {
        {PORTRAIT, 0.0f, 0.5f},          {PORTRAIT, 1.0f, 0.5f},    {LANDSCAPE, 0.0f, 1920.0f / 1080.0f},
        {LANDSCAPE, 1.0f, 1080.0f / 1920.0f}, {LANDSCAPE, 0.5f, 1.0f}, {{0.0f, 0.0f}, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        canvas->SetMatchWidthOrHeight(c.match);
        EXPECT_NEAR(canvas->ScaleFactor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " m=" << c.match;
    }
}

TEST_F(UiLayoutTest, AnchoredRectsHoldInPortraitAndLandscape) {
    struct Case {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, size;
        ScreenRect portrait, landscape;
    };
    // Bottom-right corner in portrait at scale 0.5: the pivot lies at (540 - 10, 960 - 15) = (530,
    // 945), and a size of 100 by 50 puts the left top corner at (430, 895). The stretched bar is
    // 540 - 20 = 520 wide.
    const Case cases[] = {
        {"top-left corner", {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 100}, {10, 15, 100, 50}, {20, 30, 200, 100}},
        {"bottom-right corner", {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 100}, {430, 895, 100, 50},
         {1700, 950, 200, 100}},
        {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200}, {170, 430, 200, 100},
         {760, 440, 400, 200}},
        {"top bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 120}, {10, 0, 520, 60},
         {20, 0, 1880, 120}},
        {"full screen with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-100, -100}, {25, 25, 490, 910},
         {50, 50, 1820, 980}},
    };
    // Runs parallel to the cases, so an index names the same widget in both.
    std::vector<UiRect*> rects;
    for (const Case& c : cases) rects.push_back(Widget(c.name, root, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size));

    UiLayout::Apply(scene, PORTRAIT);
    for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->Rect(), cases[i].portrait, cases[i].name);
    // The same widgets again, so what the portrait layout stored must not leak into this one.
    UiLayout::Apply(scene, LANDSCAPE);
    for (std::size_t i = 0; i < rects.size(); ++i) ExpectRect(rects[i]->Rect(), cases[i].landscape, cases[i].name);
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentAndPlainObjectsPassItOn) {
    UiRect* panel = Widget("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Has no UiRect, so the badge below it is anchored to the panel's rectangle.
    SceneObject* group = scene.CreateObject("group without rect", &panel->Object());
    UiRect* badge = Widget("badge", group, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});

    UiLayout::Apply(scene, PORTRAIT);
    // The panel is at (170, 430) and 200 wide, so its right edge is at 370; the badge, 25 wide
    // with its pivot top right, starts at x 345.
    ExpectRect(badge->Rect(), {345, 430, 25, 25}, "portrait");
    EXPECT_FLOAT_EQ(badge->Scale(), 0.5f);
    UiLayout::Apply(scene, LANDSCAPE);
    ExpectRect(badge->Rect(), {1110, 440, 50, 50}, "landscape");
}

// A widget's local scale grows or shrinks it about its pivot with everything under it (a
// banner's pulse, a panel's pop); scaled to nothing it is neither drawn nor hit.
TEST_F(UiLayoutTest, LocalScaleScalesAWidgetAboutItsPivotWithItsChildren) {
    UiRect* panel = Widget("panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    panel->Object().AddComponent<Image>();
    UiRect* badge = Widget("badge", &panel->Object(), {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 50});
    badge->Object().AddComponent<Text>();
    panel->Object().SetLocalScale(Vec3(2.0f));
    UiLayout::Apply(scene, LANDSCAPE);
    // The 400 by 200 panel grows to 800 by 400 about (960, 540), which puts its corner at (560,
    // 340).
    ExpectRect(panel->Rect(), {560, 340, 800, 400}, "doubled about its centre");
    // The panel's right edge is at 1360 and the badge is now 100 wide, so it starts at 1260.
    ExpectRect(badge->Rect(), {1260, 340, 100, 100}, "the child doubles with it");
    EXPECT_FLOAT_EQ(badge->Scale(), 2.0f);  // fonts grow too
    panel->Object().SetLocalScale(Vec3(0.0f));
    // Elements is asked directly after the change, with no Apply in between, so it has to see the
    // new scale itself.
    EXPECT_TRUE(UiLayout::Elements(scene, LANDSCAPE).empty());
    panel->Object().SetLocalScale(Vec3(1.0f));
    EXPECT_EQ(UiLayout::Elements(scene, LANDSCAPE).size(), 2u);
}

TEST_F(UiLayoutTest, ScreenPointPlacementIgnoresTheParentUntilCleared) {
    // At scale 0.5 its corner is at (150, 150), the origin for the item once that is back on its
    // anchor.
    UiRect* container = Widget("items", root, {0, 0}, {0, 0}, {0, 0}, {300, 300}, {10, 10});
    UiRect* item = Widget("item", &container->Object(), {0, 0}, {0, 0}, {0.5f, 1.0f}, {0, 0}, {100, 40});

    item->SetScreenPosition({300.0f, 400.0f});
    UiLayout::Apply(scene, PORTRAIT);
    // The pivot (bottom centre) sits on the point; the size still scales with the canvas.
    ExpectRect(item->Rect(), {275, 380, 50, 20}, "placed");
    EXPECT_EQ(item->ScreenPosition(), Vec2(300.0f, 400.0f));

    // Setting an anchored position drops the screen point, even when the value is the one already
    // held.
    item->SetAnchoredPosition({0.0f, 0.0f});
    EXPECT_FALSE(item->HasScreenPosition());
    UiLayout::Apply(scene, PORTRAIT);
    ExpectRect(item->Rect(), {150 - 25, 150 - 20, 50, 20}, "back on its anchor");
}

TEST_F(UiLayoutTest, ElementsComeInDrawingOrderWithPanelsMultiplied) {
    auto* outer = scene.CreateObject("outer", root);
    outer->AddComponent<UiRect>();
    outer->AddComponent<Image>();
    auto* outerGroup = outer->AddComponent<PanelGroup>();
    outerGroup->SetOpacity(0.5f);
    outerGroup->SetBlocksPointerHits(false);
    auto* inner = scene.CreateObject("inner", outer);
    inner->AddComponent<Text>();
    auto* innerGroup = inner->AddComponent<PanelGroup>();
    innerGroup->SetOpacity(0.5f);
    innerGroup->SetInteractable(false);
    // A second group on the same object. Were it counted, its opacity of 0 would turn the expected
    // 0.25 into 0.
    auto* muted = inner->AddComponent<PanelGroup>();
    muted->SetOpacity(0.0f);
    muted->SetEnabled(false);  // a disabled group counts for nothing
    scene.CreateObject("later", root)->AddComponent<Image>();
    scene.CreateObject("hidden", root)->AddComponent<Image>();
    scene.Find("Canvas/hidden")->SetActive(false);

    const std::vector<UiElement> elements = UiLayout::Elements(scene, PORTRAIT);
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].object, outer);
    EXPECT_EQ(elements[1].object, inner);
    EXPECT_EQ(elements[2].object->Name(), "later");
    // 0.5 from the outer group times 0.5 from the inner one.
    EXPECT_FLOAT_EQ(elements[1].opacity, 0.25f);
    EXPECT_FALSE(elements[1].interactable);
    // This flag comes from the outer group and the interactable one from the inner group: a single
    // false along the way is enough.
    EXPECT_FALSE(elements[1].blocksPointerHits);
    EXPECT_NE(elements[1].text, nullptr);
    EXPECT_EQ(elements[1].image, nullptr);
    // A sibling of the outer panel, so none of the groups above apply to it.
    EXPECT_FLOAT_EQ(elements[2].opacity, 1.0f);
    EXPECT_TRUE(elements[2].blocksPointerHits);
    EXPECT_FLOAT_EQ(PanelGroup::EffectiveOpacity(*inner), 0.25f);
}

// Canvases lay out in the tree's drawing order, whatever order they were made in; one inside an
// enabled canvas belongs to that canvas, one inside a disabled canvas starts its own layout.
TEST_F(UiLayoutTest, CanvasesComeInTreeOrderAndTheTopmostEnabledOneStartsABranch) {
    SceneObject* lateRoot = scene.CreateObject("late root");
    lateRoot->AddComponent<Canvas>();
    scene.CreateObject("late root widget", lateRoot)->AddComponent<Image>();
    // Made after the second root, drawn before it: it lies under the first.
    SceneObject* holder = scene.CreateObject("holder", root);
    SceneObject* nested = scene.CreateObject("nested", holder);
    nested->AddComponent<Canvas>();
    scene.CreateObject("nested widget", nested)->AddComponent<Image>();
    SceneObject* offRoot = scene.CreateObject("off root");
    // Being disabled it starts no layout of its own, which leaves the canvas inside it to act as a
    // topmost one.
    offRoot->AddComponent<Canvas>()->SetEnabled(false);
    SceneObject* inner = scene.CreateObject("inner", offRoot);
    inner->AddComponent<Canvas>();
    scene.CreateObject("inner widget", inner)->AddComponent<Image>();
    // Made last, yet listed second: it follows the holder under the first root and comes before
    // the later roots.
    scene.CreateObject("first widget", root)->AddComponent<Image>();

    std::vector<std::string> names;
    for (const UiElement& e : UiLayout::Elements(scene, PORTRAIT)) names.push_back(e.object->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"nested widget", "first widget", "late root widget", "inner widget"}));
}

// NaN has to be stored as 0. It compares false with both bounds, so a clamp made only of "below 0"
// and "above 1" tests would let it through.
TEST(UiWidgetsTest, FillAndOpacityAreClampedToZeroOne) {
    struct Case {
        float given, kept;
    };
    const Case cases[] = {{-0.5f, 0.0f}, {0.0f, 0.0f}, {0.3f, 0.3f}, {1.0f, 1.0f},
                          {1.7f, 1.0f},  {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    Scene scene;
    SceneObject* o = scene.CreateObject("bar");
    Image* image = o->AddComponent<Image>();
    PanelGroup* group = o->AddComponent<PanelGroup>();
    for (const Case& c : cases) {
        image->SetFillAmount(c.given);
        group->SetOpacity(c.given);
        EXPECT_FLOAT_EQ(image->FillAmount(), c.kept) << c.given;
        EXPECT_FLOAT_EQ(group->Opacity(), c.kept) << c.given;
    }
}

}  // namespace
