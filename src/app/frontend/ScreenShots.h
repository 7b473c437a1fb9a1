#pragma once
// The fixed set of pictures `make screens` takes while the automatic player plays: what each
// shows, when it is due, and the keys pressed to get there (Esc for the pause overlay, the
// development key Backspace for the losing screen). The front end runs the game with a fixed
// frame time, so one seed gives the same pictures on every run, and asks after every frame what
// to do. Every shot lives in one table (SHOTS, in ScreenShots::Shots): to add a picture, add a row.
//
// A shot goes through four steps: it is `ready` (a look at the scene), its key `press` goes down,
// it waits until it is `shown` (a second look; true when not given), then `waitSeconds` of frames
// pass, the picture is taken and the key `release` goes down. One shot runs at a time.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace Gameplay {
class Barrel;
class Level;
}  // namespace Gameplay

namespace App {

class ScreenShots;

/// What a shot's tests see: the scene after a frame and what the run noticed so far.
struct ShotView {
    Platform::Scene& scene;
    Platform::Vec2 screen;
    const ScreenShots& shots;
    /// The level list's entry being played, or -1.
    int entry = -1;
    /// Seconds of game time since the current level loaded.
    double levelSeconds = 0.0;
    /// True on the frame a level loaded (its first drawn frame).
    bool levelJustLoaded = false;
    /// Seconds of game time since a barrel last blew up, or a negative number.
    double sinceBlast = -1.0;
};

struct ShotSpec {
    /// The picture's name, without the orientation: "fight" becomes landscape_fight.png.
    std::string name;
    /// What the picture shows, for the tool's summary.
    std::string what;
    std::function<bool(const ShotView&)> ready{};
    std::optional<Platform::Key> press{};
    std::function<bool(const ShotView&)> shown{};
    double waitSeconds = 0.0;
    std::optional<Platform::Key> release{};
};

class ScreenShots {
public:
    /// The table: the fixed shots and one first frame per entry of a list of `levelCount`.
    static std::vector<ShotSpec> Shots(int levelCount);

    /// How the automatic player plays for the pictures: seed 1, the whole list, a longer look at
    /// the end screens (the helicopter leaves behind them) and a shorter patience with a stuck attempt.
    static AutoPlayOptions PlayerOptions();
    /// Frames after which a run that has not taken every picture gives up.
    static constexpr long MAX_FRAMES = 60L * 60L * 40L;

    /// What the front end is to do after a frame.
    struct Step {
        std::vector<Platform::Key> keys;  // to press before the next frame
        std::string picture;              // non-empty: draw this frame and save it under this name
    };

    /// `prefix` goes before every name ("landscape_"); `frameSeconds` is the fixed frame time.
    ScreenShots(std::string prefix, double frameSeconds);
    /// Looks at the scene after a frame of the game.
    Step AfterFrame(Platform::Scene& scene, const Platform::Vec2& screen);
    /// True once every shot was taken.
    bool Done() const { return started && next.empty() && current < 0; }
    /// Names (with the prefix) of the shots not taken yet.
    std::vector<std::string> Missing() const;
    /// Whether the shot `name` (without the prefix) was taken.
    bool Taken(const std::string& name) const;

private:
    enum class Phase { Pressed, Waiting };
    void Track(Platform::Scene& scene, ShotView& view);

    std::string prefix;
    double frameSeconds;
    bool started = false;
    std::vector<ShotSpec> shots;
    std::vector<std::size_t> next;  // shots not begun, in table order
    std::vector<std::string> taken;
    int current = -1;  // into shots
    Phase phase = Phase::Pressed;
    double waited = 0.0;
    // Tracking the level and the barrels.
    Platform::Ref<Gameplay::Level> level;
    double levelLoadedAt = 0.0;
    std::vector<Platform::Ref<Gameplay::Barrel>> liveBarrels;
    double lastBlastAt = -1.0;
};

}  // namespace App
