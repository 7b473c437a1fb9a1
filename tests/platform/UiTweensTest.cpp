/*
 * Checks that opacity and fill tweens start from the widget's current value, reach their end on
 * time, and stop without their callback when the widget is destroyed. Time moves only through
 * Scene::Tick, in steps of an eighth of a second.
 */
#include "platform/UiTweens.h"

#include <gtest/gtest.h>

#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {
class UiTweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* o = scene.CreateObject("Screen");
        panel = o->AddComponent<PanelGroup>();
        image = o->AddComponent<Image>();
    }
    // Ticks until the scene's time reaches the given moment, counted from the scene's start and
    // not from this call. The small tolerance prevents an extra tick through rounding.
    void RunTo(double seconds) {
        while (scene.GetTime().time + 1e-9 < seconds) scene.Tick(0.125f);
    }
    Scene scene;
    PanelGroup* panel = nullptr;
    Image* image = nullptr;
};
}  // namespace

// Linear, one second long, started at 0: the value at each moment, end values past 1 clamped.
TEST_F(UiTweensTest, OpacityAndFillRunFromTheirValueNowToTheEnd) {
    struct Row {
        const char* what;
        bool fill;  // the image's fill, else the panel's opacity
        float start, end;
        float at25, at50, atEnd;
    };
    // Overfill heads for the unclamped 1.5, so it passes 0.375 at a quarter; only the stored fill
    // stops at 1.
    const Row rows[] = {
        {"fade out", false, 1.0f, 0.0f, 0.75f, 0.5f, 0.0f},
        {"fade in", false, 0.2f, 1.0f, 0.4f, 0.6f, 1.0f},
        {"fill", true, 0.0f, 1.0f, 0.25f, 0.5f, 1.0f},
        {"overfill", true, 0.0f, 1.5f, 0.375f, 0.75f, 1.0f},
    };
    for (const Row& row : rows) {
        // A scene for each row, so every tween starts at time 0.
        Scene local;
        SceneObject* o = local.CreateObject("Screen");
        auto* p = o->AddComponent<PanelGroup>();
        auto* i = o->AddComponent<Image>();
        const bool fills = row.fill;
        bool done = false;
        if (fills) {
            i->SetFillAmount(row.start);
            Tweens::Fill(*i, row.end, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
        } else {
            p->SetOpacity(row.start);
            Tweens::Opacity(*p, row.end, 1.0f).SetEase(Ease::Linear).OnComplete([&] { done = true; });
        }
        const auto value = [&] { return fills ? i->FillAmount() : p->Opacity(); };
        const float expected[] = {row.at25, row.at50, row.atEnd};
        for (int step = 0; step < 3; ++step) {
            // Two, two and four ticks of 0.125 land on 0.25, 0.5 and 1 second.
            for (int k = 0; k < (step < 2 ? 2 : 4); ++k) local.Tick(0.125f);
            EXPECT_NEAR(value(), expected[step], 1e-5f) << row.what << " step " << step;
        }
        EXPECT_TRUE(done) << row.what;
    }
}

TEST_F(UiTweensTest, ATweenDiesWithItsWidgetWithoutItsCallback) {
    bool done = false;
    Tween fade = Tweens::Opacity(*panel, 0.0f, 1.0f).OnComplete([&] { done = true; });
    Tween fill = Tweens::Fill(*image, 1.0f, 1.0f);
    RunTo(0.5);
    scene.Destroy(&panel->Object());
    // Well past the one second at which both tweens would have ended and the callback run.
    RunTo(2.0);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(fill.IsActive());
    EXPECT_FALSE(done);
}
