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
#include "platform/UiRect.h"

using namespace Platform;

namespace {

// Writes "<name>.<event>" for every pointer event it hears.
struct Recorder : Component, PointerHandler {
    std::vector<std::string>* log;
    std::string name;
    Recorder(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void OnPointerDown(const Vec2&) override { log->push_back(name + ".down"); }
    void OnPointerUp(const Vec2&) override { log->push_back(name + ".up"); }
    void OnPointerClick(const Vec2&) override { log->push_back(name + ".click"); }
    void OnPointerMove(const Vec2&) override { log->push_back(name + ".move"); }
};

using Log = std::vector<std::string>;

const Vec2 SCREEN{1000.0f, 1000.0f};
const Vec2 ON_BUTTON{500.0f, 500.0f};
const Vec2 OFF_BUTTON{100.0f, 100.0f};

// A full-screen background that hears taps, a panel over it and a button in the panel's
// middle: canvas > background, canvas > panel > button.
class UiInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* root = scene.CreateObject("Canvas");
        Canvas* canvas = root->AddComponent<Canvas>();
        canvas->SetReferenceResolution(SCREEN);
        background = Stretched("background", root);
        background->AddComponent<Image>();
        background->AddComponent<Recorder>(&log, "background");
        panel = Stretched("panel", root);
        group = panel->AddComponent<PanelGroup>();
        button = scene.CreateObject("button", panel);
        button->AddComponent<UiRect>()->SetSizeDelta({200.0f, 100.0f});
        buttonImage = button->AddComponent<Image>();
        button->AddComponent<Recorder>(&log, "button");
        input.SetScreenSize(SCREEN);
    }
    SceneObject* Stretched(const std::string& name, SceneObject* parent) {
        SceneObject* o = scene.CreateObject(name, parent);
        UiRect* r = o->AddComponent<UiRect>();
        r->SetAnchors({0, 0}, {1, 1});
        r->SetSizeDelta({0, 0});
        return o;
    }
    bool Tap(const Vec2& at) {
        const bool taken = input.PointerDown(at);
        input.PointerUp(at);
        return taken;
    }
    Scene scene;
    UiInput input{scene};
    Log log;
    SceneObject* background = nullptr;
    SceneObject* panel = nullptr;
    PanelGroup* group = nullptr;
    SceneObject* button = nullptr;
    Image* buttonImage = nullptr;
};

TEST_F(UiInputTest, HitsFollowPanelsAndTargets) {
    struct Case {
        const char* what;
        bool blocks, interactable, target, active;
        float opacity;
        const char* hears;  // who gets the click; "" for no one
    };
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
        group->SetBlocksPointerHits(c.blocks);
        group->SetInteractable(c.interactable);
        group->SetOpacity(c.opacity);
        buttonImage->SetPointerTarget(c.target);
        button->SetActive(c.active);
        log.clear();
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
    button->AddComponent<PanelGroup>();
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, button);
    EXPECT_EQ(input.HitTest(ON_BUTTON).handler, nullptr);
    group->SetInteractable(true);
    group->SetBlocksPointerHits(false);
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, background);
}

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
    EXPECT_EQ(input.HitTest(ON_BUTTON).widget, caption);
    Tap(ON_BUTTON);
    EXPECT_EQ(log, (Log{"button.down", "button.up", "button.click"}));
}

TEST_F(UiInputTest, DestroyedButtonHearsNothing) {
    input.PointerDown(ON_BUTTON);
    scene.Destroy(button);
    scene.Tick(0.02f);  // gone at the end of the frame, while the press is held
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
        scene.Destroy(background);
        scene.Tick(0.02f);
        joystick = scene.CreateObject("Joystick")->AddComponent<Joystick>();
        joystick->SetRadius(100.0f);
        input.SetFallback(joystick);
    }
    Joystick* joystick = nullptr;
};

TEST_F(JoystickRoutingTest, PressOnAButtonLeavesTheStickAlone) {
    EXPECT_TRUE(input.PointerDown(ON_BUTTON));
    EXPECT_TRUE(input.PointerMove(ON_BUTTON + Vec2(300.0f, 0.0f)));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    input.PointerUp(ON_BUTTON);
    EXPECT_EQ(log, (Log{"button.down", "button.move", "button.up", "button.click"}));
}

TEST_F(JoystickRoutingTest, PressElsewhereDrivesTheStickUntilRelease) {
    EXPECT_FALSE(input.PointerDown(OFF_BUTTON));
    EXPECT_TRUE(joystick->IsHeld());
    EXPECT_EQ(joystick->Centre(), OFF_BUTTON);
    // Dragging over a button keeps the stick: the press belongs to it.
    EXPECT_FALSE(input.PointerMove(ON_BUTTON));
    EXPECT_NEAR(glm::length(joystick->Direction()), 1.0f, 1e-5f);
    input.PointerMove(OFF_BUTTON + Vec2(50.0f, 0.0f));
    EXPECT_NEAR(joystick->Direction().x, 0.5f, 1e-5f);
    EXPECT_FALSE(input.PointerUp(ON_BUTTON));
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    EXPECT_TRUE(log.empty());
}

TEST_F(JoystickRoutingTest, CancelReleasesTheStick) {
    input.PointerDown(OFF_BUTTON);
    input.PointerMove(OFF_BUTTON + Vec2(0.0f, -80.0f));
    input.Cancel();
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Direction(), Vec3(0.0f));
    EXPECT_FALSE(input.IsPressed());
}

}  // namespace
