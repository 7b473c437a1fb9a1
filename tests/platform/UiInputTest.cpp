/*
 * Drives UiInput with presses, moves and releases over a small canvas scene and checks which
 * widget is hit, which handler hears it and what the calls return. ButtonScreen builds the scene,
 * and its recorders append to one log, so the order of events is compared as well as their
 * targets. A hit has a widget and a handler, and a widget without a handler still takes the press.
 * The table of tree changes fills the stored hit list before each change, since a stale list could
 * not show up otherwise. With a joystick as fallback, presses that reach no widget go to the
 * stick.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Joystick.h"
#include "platform/PanelGroup.h"
#include "platform/PointerHandler.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/UiInput.h"
#include "platform/UiLayout.h"
#include "platform/UiRect.h"

using namespace Platform;

namespace {

// Writes "<name>.<event>" for every pointer event it hears.
struct Recorder : Component, PointerHandler {
    // Borrowed, not owned. The recorders of one screen share it, which keeps the order of events
    // across widgets.
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void OnPointerDown(const Vec2&) override { log->push_back(name + ".down"); }
    void OnPointerUp(const Vec2&) override { log->push_back(name + ".up"); }
    void OnPointerClick(const Vec2&) override { log->push_back(name + ".click"); }
    void OnPointerMove(const Vec2&) override { log->push_back(name + ".move"); }
};

using Log = std::vector<std::string>;

// Also the canvas's reference resolution, so the scale is 1 and the centred 200 by 100 button
// covers x 400 to 600 and y 450 to 550.
const Vec2 SCREEN{1000.0f, 1000.0f};
const Vec2 ON_BUTTON{500.0f, 500.0f};
const Vec2 OFF_BUTTON{100.0f, 100.0f};
// Inside the button at the canvas's own scale, outside it once the button is half as wide.
const Vec2 NEAR_EDGE{590.0f, 500.0f};

// A full-screen background that hears taps, a panel over it and a button in the panel's
// middle: canvas > background, canvas > panel > button.
struct ButtonScreen {
    ButtonScreen() {
        root = scene.CreateObject("Canvas");
        canvas = root->AddComponent<Canvas>();
        canvas->SetReferenceResolution(SCREEN);
        background = Stretched("background", root);
        background->AddComponent<Image>();
        background->AddComponent<Recorder>(&log, "background");
        // Created after the background and so drawn over it. It has no Image, so it takes no hit
        // itself and a press beside the button reaches the background.
        panel = Stretched("panel", root);
        group = panel->AddComponent<PanelGroup>();
        button = scene.CreateObject("button", panel);
        buttonRect = button->AddComponent<UiRect>();
        buttonRect->SetSizeDelta({200.0f, 100.0f});
        buttonImage = button->AddComponent<Image>();
        button->AddComponent<Recorder>(&log, "button");
        input.SetScreenSize(SCREEN);
    }
    // Anchors on the parent's opposite corners with a zero size delta give the widget exactly its
    // parent's rectangle.
    SceneObject* Stretched(const std::string& name, SceneObject* parent) {
        SceneObject* o = scene.CreateObject(name, parent);
        UiRect* r = o->AddComponent<UiRect>();
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        return o;
    }
    // Returns the answer of the press, not of the release: true when a widget took it, even one
    // whose handler hears nothing.
    bool Tap(const Vec2& at) {
        const bool taken = input.PointerDown(at);
        input.PointerUp(at);
        return taken;
    }
    // The name of the widget a press at `at` reaches, with "+" when it has a handler; "" for none.
    std::string HitAt(const Vec2& at) {
        const UiInput::Hit hit = input.HitTest(at);
        if (!hit.widget) return "";
        // "cover" alone means the press stops at that widget unheard, which differs from passing
        // through to the background below.
        return hit.widget->Name() + (hit.handler ? "+" : "");
    }
    Scene scene;
    // Built from the scene, which therefore has to be declared before it.
    UiInput input{scene};
    Log log;
    SceneObject* root = nullptr;
    Canvas* canvas = nullptr;
    SceneObject* background = nullptr;
    SceneObject* panel = nullptr;
    PanelGroup* group = nullptr;
    SceneObject* button = nullptr;
    UiRect* buttonRect = nullptr;
    Image* buttonImage = nullptr;
};

// Each test gets a new fixture and with it a newly built screen; inheriting from ButtonScreen lets
// test bodies use its members directly.
class UiInputTest : public ::testing::Test, protected ButtonScreen {
protected:
    // Does nothing, as the ButtonScreen constructor has built the screen already; it gives derived
    // fixtures a base step to call.
    void SetUp() override {}
};

TEST_F(UiInputTest, HitsFollowPanelsAndTargets) {
    struct Case {
        const char* what;
        bool blocks, interactable, target, active;
        float opacity;
        const char* hears;  // who gets the click; "" for no one
    };
    // Clearing the blocking flag takes the button out of the hit test, so the tap lands on the
    // background. Clearing only the interactable flag keeps the button as the hit but without a
    // handler, so the tap is used up and the log stays empty. Opacity plays no part in either.
    const Case cases[] = {
        {"plain button", true, true, true, true, 1.0f, "button"},
        {"transparent panel still takes input", true, true, true, true, 0.0f, "button"},
        {"panel lets hits through", false, true, true, true, 1.0f, "background"},
        {"non-interactable panel swallows the tap", true, false, true, true, 1.0f, ""},
        {"neither blocks nor takes input", false, false, true, true, 1.0f, "background"},
        {"image is no pointer target", true, true, false, true, 1.0f, "background"},
        {"button hidden", true, true, true, false, 1.0f, "background"},
    };
    for (const Case& c : cases) {
        // The rows share one screen, so each sets every flag again; a flag left out would carry
        // over from the row before.
        group->SetBlocksPointerHits(c.blocks);
        group->SetInteractable(c.interactable);
        group->SetOpacity(c.opacity);
        buttonImage->SetPointerTarget(c.target);
        button->SetActive(c.active);
        log.clear();
        // Holds for the row that nobody hears too: the button still takes the press there.
        EXPECT_TRUE(Tap(ON_BUTTON)) << c.what;
        const Log expected = std::string(c.hears).empty()
                                 ? Log{}
                                 : Log{std::string(c.hears) + ".down", std::string(c.hears) + ".up",
                                       std::string(c.hears) + ".click"};
        EXPECT_EQ(log, expected) << c.what;
    }
}

TEST_F(UiInputTest, PanelFlagsAreAndedDownTheTree) {
    // An interactable inner panel cannot undo an outer one that is not.
    group->SetInteractable(false);
    // Left at its defaults, which allow input, so the results below come from the outer group
    // alone.
    button->AddComponent<PanelGroup>();
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, button);
    // The widget is still found and only its handler is withheld, so the press does not fall
    // through to the background.
    EXPECT_EQ(input.HitTest(ON_BUTTON).handler, nullptr);
    group->SetInteractable(true);
    group->SetBlocksPointerHits(false);
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, background);
}

// The hit list is kept between presses: every change that can move a hit must be seen by the
// next press after one that found the button.
TEST(UiInputCacheTest, EveryChangeOfTheTreeReachesTheNextHit) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas capture nothing and work on the screen passed
        // in. Some call HitAt between two steps to refill the stored list, which leaves their last
        // step as the only change to be noticed.
        void (*change)(ButtonScreen&);
        const char* hit;  // HitAt(NEAR_EDGE) after the change
    };
    const Case cases[] = {
        {"nothing changed", [](ButtonScreen&) {}, "button+"},
        {"an object added on top",
         [](ButtonScreen& s) { s.Stretched("cover", s.root)->AddComponent<Image>(); }, "cover"},
        {"an image added to a widget on top",
         [](ButtonScreen& s) {
             SceneObject* cover = s.Stretched("cover", s.root);
             // Adding the cover object has already changed the tree. Refilling the list here means
             // that the new Image alone must bring about the next rebuild.
             s.HitAt(NEAR_EDGE);
             cover->AddComponent<Image>();
         },
         "cover"},
        {"an image added to the panel under a button that takes no hits",
         [](ButtonScreen& s) {
             s.buttonImage->SetPointerTarget(false);
             s.HitAt(NEAR_EDGE);
             s.panel->AddComponent<Image>();
         },
         "panel"},
        {"the button due for destruction", [](ButtonScreen& s) { s.scene.Destroy(s.button); }, "background+"},
        {"the button destroyed",
         [](ButtonScreen& s) {
             s.scene.Destroy(s.button);
             // Carries out the destruction; the row above checks the same hit while the button is
             // only marked for it.
             s.scene.Tick(0.02f);
         },
         "background+"},
        {"its image disabled", [](ButtonScreen& s) { s.buttonImage->SetEnabled(false); }, "background+"},
        {"its handler disabled",
         [](ButtonScreen& s) { s.button->GetComponent<Recorder>()->SetEnabled(false); }, "button"},
        {"the button deactivated", [](ButtonScreen& s) { s.button->SetActive(false); }, "background+"},
        {"its panel deactivated", [](ButtonScreen& s) { s.panel->SetActive(false); }, "background+"},
        {"the button activated again",
         [](ButtonScreen& s) {
             s.button->SetActive(false);
             // Stores a list without the button. Otherwise the list from before both changes would
             // still answer "button+" and the row would pass with a stale one.
             s.HitAt(NEAR_EDGE);
             s.button->SetActive(true);
         },
         "button+"},
        {"no pointer target any more", [](ButtonScreen& s) { s.buttonImage->SetPointerTarget(false); }, "background+"},
        {"the panel lets hits through", [](ButtonScreen& s) { s.group->SetBlocksPointerHits(false); }, "background+"},
        {"the panel not interactable", [](ButtonScreen& s) { s.group->SetInteractable(false); }, "button"},
        {"the panel's group disabled after it blocked",
         [](ButtonScreen& s) {
             s.group->SetBlocksPointerHits(false);
             // Stores the result with the button let through, so disabling the group has to bring
             // the button back.
             s.HitAt(NEAR_EDGE);
             s.group->SetEnabled(false);
         },
         "button+"},
        {"the button moved under an inactive object",
         [](ButtonScreen& s) {
             SceneObject* hidden = s.Stretched("hidden", s.root);
             hidden->SetActive(false);
             // Creating and hiding the new parent are changes as well; after this call only the
             // move of the button is left to notice.
             s.HitAt(NEAR_EDGE);
             s.button->SetParent(hidden);
         },
         "background+"},
        {"the button taken off the canvas", [](ButtonScreen& s) { s.button->SetParent(nullptr); }, "background+"},
        {"the background put last among its siblings, over the panel",
         [](ButtonScreen& s) {
             // Attaching again puts the object last among its siblings, so the background is now
             // drawn over the panel and its button.
             s.background->SetParent(nullptr);
             s.background->SetParent(s.root);
         },
         "background+"},
        {"the button moved by its anchored position",
         [](ButtonScreen& s) { s.buttonRect->SetAnchoredPosition({0.0f, 300.0f}); }, "background+"},
        {"the button shrunk", [](ButtonScreen& s) { s.buttonRect->SetSizeDelta({100.0f, 100.0f}); }, "background+"},
        {"its anchors moved", [](ButtonScreen& s) { s.buttonRect->SetAnchors({0.1f, 0.1f}, {0.1f, 0.1f}); },
         "background+"},
        {"its pivot moved", [](ButtonScreen& s) { s.buttonRect->SetPivot({1.0f, 0.5f}); }, "background+"},
        {"placed at a screen point", [](ButtonScreen& s) { s.buttonRect->SetScreenPosition({200.0f, 200.0f}); },
         "background+"},
        {"back from a screen point",
         [](ButtonScreen& s) {
             s.buttonRect->SetScreenPosition({200.0f, 200.0f});
             // Stores the hit for the placed button, so that clearing the point must be noticed by
             // itself.
             s.HitAt(NEAR_EDGE);
             s.buttonRect->ClearScreenPosition();
         },
         "button+"},
        {"the button scaled down", [](ButtonScreen& s) { s.button->SetLocalScale(Vec3(0.5f)); }, "background+"},
        {"its panel scaled to nothing", [](ButtonScreen& s) { s.panel->SetLocalScale(Vec3(0.0f)); }, "background+"},
        {"the canvas authored for a screen twice as big",
         [](ButtonScreen& s) { s.canvas->SetReferenceResolution(SCREEN * 2.0f); }, "background+"},
        {"the canvas disabled", [](ButtonScreen& s) { s.canvas->SetEnabled(false); }, ""},
        {"the screen twice as big", [](ButtonScreen& s) { s.input.SetScreenSize(SCREEN * 2.0f); }, "background+"},
        {"a canvas on top added later",
         [](ButtonScreen& s) {
             // A root canvas made later is drawn over the first one, so its cover takes the hit.
             SceneObject* top = s.scene.CreateObject("top");
             top->AddComponent<Canvas>()->SetReferenceResolution(SCREEN);
             s.Stretched("cover", top)->AddComponent<Image>();
         },
         "cover"},
    };
    for (const Case& c : cases) {
        ButtonScreen s;
        // Fills the stored list as well as checking the start; without this first hit test there
        // would be nothing stale to detect.
        ASSERT_EQ(s.HitAt(NEAR_EDGE), "button+") << c.what;
        c.change(s);
        EXPECT_EQ(s.HitAt(NEAR_EDGE), c.hit) << c.what;
        // A tap goes where the hit test says.
        s.log.clear();
        s.Tap(NEAR_EDGE);
        const std::string hit = c.hit;
        // "button+" becomes "button", while "cover" and "" become an empty name, for which the log
        // must stay empty.
        const std::string hears = hit.empty() || hit.back() != '+' ? "" : hit.substr(0, hit.size() - 1);
        EXPECT_EQ(s.log, hears.empty() ? Log{} : (Log{hears + ".down", hears + ".up", hears + ".click"})) << c.what;
    }
}

// A layout of the whole scene is skipped while nothing changed, and done again once something did.
TEST(UiLayoutCacheTest, StoredRectanglesFollowTheChanges) {
    ButtonScreen s;
    UiLayout::Apply(s.scene, SCREEN);
    // The first layout at scale 1: the centre is (500, 500).
    EXPECT_EQ(s.buttonRect->Rect().Center(), SCREEN * 0.5f);
    // One canvas laid out for another screen: the next whole layout must not trust the stored rectangles.
    UiLayout::Apply(*s.canvas, SCREEN * 2.0f);
    UiLayout::Apply(s.scene, SCREEN);
    EXPECT_EQ(s.buttonRect->Rect().Center(), SCREEN * 0.5f);
    s.buttonRect->SetAnchoredPosition({0.0f, 100.0f});
    UiLayout::Apply(s.scene, SCREEN);
    EXPECT_EQ(s.buttonRect->Rect().Center(), SCREEN * 0.5f + Vec2(0.0f, 100.0f));
    UiLayout::Apply(s.scene, SCREEN * 2.0f);
    EXPECT_EQ(s.buttonRect->Rect().Center(), SCREEN + Vec2(0.0f, 200.0f));  // the offset scales with the canvas
}

// The pressed widget keeps hearing moves and the release wherever the pointer is, but a click
// needs the release to land on it too. The button hears nothing of a press that began on the
// background.
TEST_F(UiInputTest, ClickNeedsDownAndUpOnTheSameWidget) {
    input.PointerDown(ON_BUTTON);
    input.PointerMove(OFF_BUTTON);
    input.PointerUp(OFF_BUTTON);
    EXPECT_EQ(log, (Log{"button.down", "button.move", "button.up"}));
    log.clear();
    input.PointerDown(OFF_BUTTON);
    input.PointerUp(ON_BUTTON);
    EXPECT_EQ(log, (Log{"background.down", "background.up"}));
}

TEST_F(UiInputTest, CaptionPassesThePressToItsButton) {
    SceneObject* caption = scene.CreateObject("caption", button);
    caption->AddComponent<UiRect>()->SetSizeDelta({50.0f, 20.0f});
    caption->AddComponent<Image>();  // an icon without a handler of its own
    caption->AddComponent<Text>();
    // The caption is the topmost widget and so the hit, while the handler is looked for further up
    // the tree and found on the button.
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, caption);
    Tap(ON_BUTTON);
    EXPECT_EQ(log, (Log{"button.down", "button.up", "button.click"}));
}

TEST_F(UiInputTest, DestroyedButtonHearsNothing) {
    input.PointerDown(ON_BUTTON);
    scene.Destroy(button);
    scene.Tick(0.02f);  // gone at the end of the frame, while the press is held
    // The press was taken by a widget, so the release still counts as taken after that widget is
    // gone; no event is sent for it.
    EXPECT_TRUE(input.PointerUp(ON_BUTTON));
    EXPECT_EQ(log, (Log{"button.down"}));
    log.clear();
    Tap(ON_BUTTON);
    EXPECT_EQ(log, (Log{"background.down", "background.up", "background.click"}));
}

TEST_F(UiInputTest, ButtonDestroyedOnTheSameFrameIsSkipped) {
    // Due at the end of the frame: still there for direct calls, but no pointer reaches it.
    scene.Destroy(button);
    Tap(ON_BUTTON);
    EXPECT_EQ(log, (Log{"background.down", "background.up", "background.click"}));
}

class JoystickRoutingTest : public UiInputTest {
protected:
    void SetUp() override {
        UiInputTest::SetUp();
        // Without the background a press beside the button reaches no widget, which is what hands
        // it to the fallback.
        scene.Destroy(background);
        // Destruction waits for the end of the frame, so one frame is run to remove the background
        // before a test starts.
        scene.Tick(0.02f);
        joystick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        // The drag distance for full deflection: 50 pixels give a direction of length 0.5.
        joystick->SetRadius(100.0f);
        input.SetFallback(joystick);
    }
    Joystick* joystick = nullptr;
};

TEST_F(JoystickRoutingTest, PressOnAButtonLeavesTheStickAlone) {
    EXPECT_TRUE(input.PointerDown(ON_BUTTON));
    // Far outside the button, yet still true: the press stays with the button and does not pass to
    // the stick.
    EXPECT_TRUE(input.PointerMove(ON_BUTTON + Vec2(300.0f, 0.0f)));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    input.PointerUp(ON_BUTTON);
    EXPECT_EQ(log, (Log{"button.down", "button.move", "button.up", "button.click"}));
}

TEST_F(JoystickRoutingTest, PressElsewhereDrivesTheStickUntilRelease) {
    // False although the stick takes the press: the result tells only whether a widget did.
    EXPECT_FALSE(input.PointerDown(OFF_BUTTON));
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Centre(), OFF_BUTTON);
    // Dragging over a button keeps the stick: the press belongs to it.
    EXPECT_FALSE(input.PointerMove(ON_BUTTON));
    // The drag is (400, 400), about 566 pixels against a radius of 100, so the length is capped at
    // 1.
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f);
    input.PointerMove(OFF_BUTTON + Vec2(50.0f, 0.0f));
    EXPECT_NEAR(joystick->Direction().x, 0.5f, 1e-5f);
    // Released over the button, which hears nothing because the press never belonged to it.
    EXPECT_FALSE(input.PointerUp(ON_BUTTON));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    EXPECT_TRUE(log.empty());
}

TEST_F(JoystickRoutingTest, CancelReleasesTheStick) {
    input.PointerDown(OFF_BUTTON);
    input.PointerMove(OFF_BUTTON + Vec2(0.0f, -80.0f));
    // Ends the press without a release: the stick is let go and its direction returns to zero.
    input.Cancel();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    EXPECT_FALSE(input.IsPressed());
}

}  // namespace
