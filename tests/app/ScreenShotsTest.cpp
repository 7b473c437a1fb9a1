// The screens tool's list, played headless as `make screens` plays it in the window: every
// picture of the table is reached in both orientations, in the same frames on every run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayer.h"
#include "app/frontend/FrontEndServices.h"
#include "app/frontend/ScreenShots.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct Taken {
    std::vector<std::string> names;
    std::vector<long> frames;
    std::vector<std::string> missing;
};

// The game's loop in screens mode, without the window: the keys a step asks for are pressed
// before the next frame, as the window's key events would be.
Taken PlayForPictures(float width, float height) {
    const auto keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<Platform::MemoryLog>(), 1);
    App::AutoPlayer player(App::ScreenShots::PlayerOptions(), *keyboard, App::ScreenSize{width, height});
    App::ScreenShots shots(width >= height ? "landscape_" : "portrait_", FRAME);
    Taken out;
    EXPECT_TRUE(player.Start());
    for (long frame = 0; frame < App::ScreenShots::MAX_FRAMES && !player.Done() && !shots.Done(); ++frame) {
        player.Frame(FRAME);
        const App::ScreenShots::Step step = shots.AfterFrame(*player.GetScene(), {width, height});
        for (Platform::Key key : step.keys) keyboard->Press(key);
        if (!step.picture.empty()) {
            out.names.push_back(step.picture);
            out.frames.push_back(frame);
        }
    }
    out.missing = shots.Missing();
    return out;
}

}  // namespace

TEST(ScreenShots, EveryPictureOfTheListIsReachedInBothOrientations) {
    for (const auto& [width, height] : {std::pair{1280.0f, 720.0f}, std::pair{720.0f, 1280.0f}}) {
        const Taken run = PlayForPictures(width, height);
        EXPECT_TRUE(run.missing.empty()) << width << "x" << height << ": first missing " << run.missing.front();
        const std::string prefix = width >= height ? "landscape_" : "portrait_";
        for (const char* name : {"tutorial", "build", "upgrade", "upgrade_short", "fight", "coins", "hit", "barrel", "explosion",
                                 "liftoff", "complete", "pause", "losing", "level_1"})
            EXPECT_NE(std::find(run.names.begin(), run.names.end(), prefix + name), run.names.end()) << prefix << name;
    }
}

TEST(ScreenShots, TheSameSeedTakesThePicturesInTheSameFrames) {
    const Taken first = PlayForPictures(1280.0f, 720.0f);
    const Taken second = PlayForPictures(1280.0f, 720.0f);
    EXPECT_EQ(first.names, second.names);
    EXPECT_EQ(first.frames, second.frames);
}
