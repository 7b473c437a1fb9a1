// A phone's budget: the busiest frame of every shipped level, as the automatic player plays the
// whole list, stays within 200 draw calls and 150,000 triangles, counted from the batches the
// renderer draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/frontend/AutoPlayer.h"
#include "app/frontend/FrontEndServices.h"
#include "app/frontend/SceneDrawer.h"
#include "app/frontend/ShapeBatches.h"

namespace {
constexpr float FRAME = 1.0f / 60.0f;
constexpr int MAX_DRAW_CALLS = 200;
constexpr long long MAX_TRIANGLES = 150000;
// Every eighth frame is drawn and counted (a pose moves shapes, it never adds or drops one), which
// keeps the test short, under the sanitizers too, and still meets every fight's peak: a fight's
// crowd stands for seconds.
constexpr int COUNT_EVERY = 8;
// Five simulated hours: far more than the list takes; a player who stalls fails the test.
constexpr long MAX_FRAMES = 5L * 3600 * 60;
}  // namespace

TEST(FrameBudget, TheBusiestFrameOfTheShippedLevelsFitsAPhone) {
    for (const auto& [width, height] : {std::pair{1280.0f, 720.0f}, std::pair{720.0f, 1280.0f}}) {
        const auto keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<Platform::MemoryLog>(), 1);
        App::AutoPlayOptions options;
        App::AutoPlayer player(options, *keyboard, App::ScreenSize{width, height});
        ASSERT_TRUE(player.Start());
        App::SceneDrawer drawer;
        App::DrawList list;
        App::ShapeBatches batches;
        App::FrameCost worst;
        long shapes = 0;
        for (long frame = 0; frame < MAX_FRAMES && !player.Done(); ++frame) {
            player.Frame(FRAME);
            if (!player.GetScene() || frame % COUNT_EVERY != 0) continue;
            drawer.Build(*player.GetScene(), {width, height}, list);
            batches.Build(list);
            const App::FrameCost cost = App::EstimateFrameCost(list, batches);
            worst.drawCalls = std::max(worst.drawCalls, cost.drawCalls);
            worst.triangles = std::max(worst.triangles, cost.triangles);
            shapes = std::max(shapes, static_cast<long>(list.shapes.size()));
        }
        ASSERT_TRUE(player.Done());
        EXPECT_LE(worst.drawCalls, MAX_DRAW_CALLS) << width << "x" << height;
        EXPECT_LE(worst.triangles, MAX_TRIANGLES) << width << "x" << height;
        // Shown so that a change of the budget's margin is seen in the test's output.
        std::printf("%gx%g: at most %d draw calls, %lld triangles, %ld shapes\n", width, height, worst.drawCalls,
                    worst.triangles, shapes);
    }
}
