#include "app/frontend/SceneDrawer.h"

#include <gtest/gtest.h>

#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Services.h"
#include "platform/UiRect.h"

using namespace App;
using namespace Platform;

namespace {

constexpr float FRAME = 1.0f / 60.0f;
const Color COUNTER_COLOR{0.1f, 0.1f, 0.1f, 1.0f};

// A camera looking down at a body in the middle of the screen and a coin counter in the top left.
class CoinEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Services::InstallForTests();
        SceneObject* eye = scene.CreateObject("Main Camera");
        eye->SetTag("MainCamera");
        eye->SetPosition({0, 10, -10});
        eye->SetRotation(Math::LookRotation(Vec3(0, -10, 10)));
        eye->AddComponent<Camera>();
        SceneObject* canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
        SceneObject* counter = scene.CreateObject(std::string(CoinEffects::COUNTER), canvas);
        auto* rect = counter->AddComponent<UiRect>();
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
        rect->SetPivot({0, 1});
        rect->SetSizeDelta({200, 60});
        counter->AddComponent<Image>()->SetColor(COUNTER_COLOR);
        body = scene.CreateObject("Enemy")->AddComponent<Animator>();
    }
    void Frames(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / FRAME + 0.5f); ++i) {
            scene.Tick(FRAME);
            drawer.Build(scene, screen, list);
        }
    }
    // The counter's drawn rectangle and the coins' centres this frame.
    PixelRect Counter() const {
        for (const UiItem& u : list.ui)
            if (u.color == COUNTER_COLOR) return u.rect;
        return {};
    }
    std::vector<Vec2> Coins() const {
        std::vector<Vec2> out;
        for (const UiItem& u : list.ui)
            if (u.color != COUNTER_COLOR && u.cornerRadius > 0.0f && u.rect.width > 15.0f)
                out.push_back({u.rect.x + 0.5f * u.rect.width, u.rect.y + 0.5f * u.rect.height});
        return out;
    }
    Scene scene;
    Animator* body = nullptr;
    SceneDrawer drawer;
    DrawList list;
    const Vec2 screen{1280, 720};
};

}  // namespace

// The coins leave the body, close in on the counter speeding up, and the counter swells as they
// land and is back to its size once the last has.
TEST_F(CoinEffectsTest, AKillsCoinsFlyToTheCounterWhichPopsAsTheyLand) {
    Frames(0.1f);
    const PixelRect rest = Counter();
    ASSERT_GT(rest.width, 0.0f);
    EXPECT_TRUE(Coins().empty());
    body->SetTrigger("Death");
    const Vec2 target(rest.x + 0.15f * rest.width, rest.y + 0.5f * rest.height);
    auto nearest = [&] {
        float best = 1e9f;
        for (const Vec2& c : Coins()) best = std::min(best, glm::length(c - target));
        return best;
    };
    Frames(0.1f);
    ASSERT_FALSE(Coins().empty());
    const float early = nearest();
    EXPECT_GT(early, 300.0f);  // still by the body, in the middle of the screen
    Frames(0.2f);
    const float mid = nearest();
    Frames(0.2f);
    const float late = nearest();
    EXPECT_LT(mid, early);
    EXPECT_GT(mid - late, early - mid);  // easing in: the later stretch covers more
    Frames(0.15f);  // the first coins have landed
    EXPECT_GT(Counter().width, rest.width * 1.05f);
    Frames(0.6f);
    EXPECT_TRUE(Coins().empty());
    EXPECT_FLOAT_EQ(Counter().width, rest.width);
}

TEST_F(CoinEffectsTest, APauseHoldsTheCoinsWhereTheyAre) {
    Frames(0.1f);
    body->SetTrigger("Death");
    Frames(0.3f);
    const std::vector<Vec2> before = Coins();
    ASSERT_FALSE(before.empty());
    scene.SetTimeScale(0.0f);
    Frames(1.0f);
    EXPECT_EQ(Coins(), before);
}
