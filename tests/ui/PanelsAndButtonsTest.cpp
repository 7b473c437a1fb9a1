#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/RunState.h"
#include "progress/Settings.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "ui/CanvasGroupBased.h"
#include "ui/VibroButton.h"
#include "ui/ZeButton.h"

using namespace Gameplay;
using Platform::HapticType;

namespace {

constexpr float FRAME = 0.05f;

class PanelsAndButtonsTest : public ::testing::Test {
protected:
    PanelsAndButtonsTest() : services(Platform::Services::InstallForTests()) {
        Platform::RunStatics::ResetAll();
        Platform::SceneObject* o = scene.CreateObject("Panel");
        group = o->AddComponent<Platform::PanelGroup>();
        panel = o->AddComponent<CanvasGroupBased>();
        panel->SetCanvasGroup(group);
        panel->OnEnableAll.Add(Platform::Delegate<bool>::FromFunction([this](bool v) { heard.push_back(v); }));
    }
    ~PanelsAndButtonsTest() override { Platform::RunStatics::ResetAll(); }
    void Run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += FRAME) scene.Tick(FRAME);
    }
    /// Opacity, input flags and IsShown as one line, for readable failures.
    std::string State() const {
        return std::to_string(group->Opacity()).substr(0, 4) + (group->BlocksPointerHits() ? " hits" : " -") +
               (group->Interactable() ? " input" : " -") + (panel->IsShown() ? " shown" : " hidden");
    }

    Platform::Services::TestSet services;
    Platform::Scene scene;
    Platform::PanelGroup* group = nullptr;
    CanvasGroupBased* panel = nullptr;
    std::vector<bool> heard;
};

// Both forms set the target state and the input at once; only the opacity differs.
TEST_F(PanelsAndButtonsTest, EnableFormsSwitchStateAndInputAtOnce) {
    struct Case {
        const char* name;
        bool enabled;
        float duration;  // < 0: the instant form
        const char* right_after;
        const char* after_the_fade;
    };
    const Case cases[] = {
        {"instant show", true, -1.0f, "1.00 hits input shown", "1.00 hits input shown"},
        {"instant hide", false, -1.0f, "0.00 - - hidden", "0.00 - - hidden"},
        {"fade in", true, 0.5f, "0.00 hits input shown", "1.00 hits input shown"},
        {"fade out", false, 0.5f, "1.00 - - hidden", "0.00 - - hidden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->SetOpacity(c.enabled ? 0.0f : 1.0f);
        group->SetInteractable(!c.enabled);
        group->SetBlocksPointerHits(!c.enabled);
        heard.clear();
        if (c.duration < 0.0f) panel->Enable(c.enabled);
        else panel->Enable(c.enabled, c.duration);
        EXPECT_EQ(State(), c.right_after);
        EXPECT_EQ(heard, std::vector<bool>{c.enabled});  // raised at once, not at the end of a fade
        Run(0.5f);
        EXPECT_EQ(State(), c.after_the_fade);
        EXPECT_EQ(heard.size(), 1u);
    }
}

// The instant hide does not stop the fade: the panel jumps to 0, then follows the fade up to 1
// while it takes no input and reads hidden.
TEST_F(PanelsAndButtonsTest, InstantHideDuringAFadeInLetsTheFadeRunOn) {
    group->SetOpacity(0.0f);
    panel->Enable(true, 0.5f);
    Run(0.1f);
    const float midway = group->Opacity();
    EXPECT_GT(midway, 0.0f);
    panel->Enable(false);
    EXPECT_EQ(State(), "0.00 - - hidden");
    Run(0.2f);
    EXPECT_GT(group->Opacity(), midway);
    EXPECT_FALSE(group->Interactable());
    Run(0.3f);
    EXPECT_EQ(State(), "1.00 - - hidden");
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(PanelsAndButtonsTest, EnableInteractableLeavesTheLookAndIsShown) {
    panel->Enable(true);
    std::vector<bool> input;
    panel->OnEnableInteractable.Add(Platform::Delegate<bool>::FromFunction([&](bool v) { input.push_back(v); }));
    panel->EnableInteractable(false);
    EXPECT_EQ(State(), "1.00 - - shown");  // fully visible, taps go through to what lies behind
    panel->EnableInteractable(true);
    EXPECT_EQ(State(), "1.00 hits input shown");
    EXPECT_EQ(input, (std::vector<bool>{false, true}));
    EXPECT_EQ(heard, std::vector<bool>{true});
    panel->DoEnable(false);  // only the event
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_EQ(State(), "1.00 hits input shown");
}

// A panel whose group is gone keeps IsShown and its events and touches nothing else.
TEST_F(PanelsAndButtonsTest, APanelWithoutItsGroupStillAnswers) {
    panel->SetCanvasGroup(nullptr);
    panel->Enable(true, 0.2f);
    panel->EnableInteractable(false);
    Run(0.3f);
    EXPECT_TRUE(panel->IsShown());
    EXPECT_EQ(heard, std::vector<bool>{true});
}

class ButtonTest : public PanelsAndButtonsTest {
protected:
    ButtonTest() {
        Platform::SceneObject* o = scene.CreateObject("Button");
        image = o->AddComponent<Platform::Image>();
        image->SetColor({0.2f, 0.7f, 0.3f, 1.0f});
        button = o->AddComponent<ZeButton>();
        button->OnClick.Add(Platform::Delegate<>::FromFunction([this] { ++clicks; }));
    }
    Platform::Image* image = nullptr;
    ZeButton* button = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, TapsCountOnlyWhileInteractable) {
    button->Click();
    EXPECT_EQ(clicks, 0);  // disabled until its first frame
    scene.Tick(FRAME);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), Platform::Color{});  // the first frame leaves the tint
    button->SetInteractable(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), ZeButton::DISABLED_TINT);
    button->SetInteractable(true);
    button->Click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(image->Tint(), ZeButton::ENABLED_TINT);
}

// The tint is over the authored colour: enabled draws the authored green, disabled a darker
// green; the authored colour itself never changes (a white bar would lose its white caption).
TEST_F(ButtonTest, TheTintDarkensTheAuthoredColourInsteadOfReplacingIt) {
    const Platform::Color green{0.2f, 0.7f, 0.3f, 1.0f};
    scene.Tick(FRAME);
    button->SetInteractable(true);
    EXPECT_EQ(image->Color(), green);
    EXPECT_EQ(image->DrawnColor(), green);
    button->SetInteractable(false);
    EXPECT_EQ(image->Color(), green);
    EXPECT_EQ(image->DrawnColor(), (Platform::Color{0.1f, 0.35f, 0.15f, 1.0f}));
}

// Disabled before its first frame: grey at once, enabled again by the first frame, still grey.
TEST_F(ButtonTest, DisabledBeforeItsFirstFrameComesBackEnabledButGrey) {
    button->SetInteractable(false);
    EXPECT_EQ(button->Image(), image);  // found on its own object
    EXPECT_EQ(image->Tint(), ZeButton::DISABLED_TINT);
    scene.Tick(FRAME);
    EXPECT_TRUE(button->Interactable());
    EXPECT_EQ(image->Tint(), ZeButton::DISABLED_TINT);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, AButtonWithoutAnImageKeepsItsFlag) {
    ZeButton* bare = scene.CreateObject("Bare")->AddComponent<ZeButton>();
    bare->SetInteractable(false);
    EXPECT_FALSE(bare->Interactable());
    EXPECT_EQ(bare->Image(), nullptr);
    // An assigned image that is destroyed later is simply skipped.
    button->SetImage(scene.CreateObject("Elsewhere")->AddComponent<Platform::Image>());
    scene.Destroy(&button->Image()->Object());
    scene.Tick(FRAME);
    button->SetInteractable(false);
    EXPECT_FALSE(button->Interactable());
}

TEST_F(PanelsAndButtonsTest, VibrationToggleTwiceRestoresSettingAndPicture) {
    Platform::SceneObject* o = scene.CreateObject("Vibration");
    auto* picture = o->AddComponent<Platform::Image>();
    auto* toggle = o->AddComponent<VibroButton>();
    toggle->SetTargetImage(picture);
    toggle->SetPictures("VibrationOn", "VibrationOff");
    scene.Tick(FRAME);
    EXPECT_EQ(picture->Picture(), "VibrationOn");  // on by default
    toggle->Click();
    EXPECT_FALSE(Settings::VibrationEnabled());
    EXPECT_EQ(services.preferences->Values().at("Vibration"), 0);
    EXPECT_EQ(picture->Picture(), "VibrationOff");
    EXPECT_TRUE(services.haptics->Played().empty());  // switching off is quiet
    toggle->Click();
    EXPECT_TRUE(Settings::VibrationEnabled());
    EXPECT_EQ(picture->Picture(), "VibrationOn");
    EXPECT_EQ(services.haptics->Played(), std::vector<HapticType>{HapticType::LightImpact});
}

TEST_F(PanelsAndButtonsTest, VibrationToggleShowsTheStoredSettingOnItsFirstFrame) {
    Settings::SetVibrationEnabled(false);
    Platform::SceneObject* o = scene.CreateObject("Vibration");
    auto* picture = o->AddComponent<Platform::Image>();
    auto* toggle = o->AddComponent<VibroButton>();
    toggle->SetTargetImage(picture);
    toggle->SetPictures("VibrationOn", "VibrationOff");
    scene.Tick(FRAME);
    EXPECT_EQ(picture->Picture(), "VibrationOff");
}

}  // namespace
