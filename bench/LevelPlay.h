#pragma once
// What the level benchmarks share: the headless game played by the automatic player, quietly,
// one level of the shipped list at a time, and a look at how busy the fight is in a frame.
// Snapshots of a scene are not possible, so a benchmark that wants a given moment plays to it.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "app/frontend/AutoPlayer.h"
#include "app/frontend/FrontEndServices.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "platform/Scene.h"
#include "turrets/Construction.h"

namespace Bench {

/// Seconds of one frame, as the headless game runs.
constexpr float FRAME_TIME = 1.0f / 60.0f;
/// No level is played longer than this many frames (ten minutes of game time).
constexpr long MAX_LEVEL_FRAMES = 10L * 60L * 60L;

/// Drops every log line: the benchmarks print only their figures.
class QuietLog : public Platform::LogSink {
public:
    void Line(std::string_view) override {}
};

/// How busy one frame of a level is.
struct FightLoad {
    int aliveEnemies = 0;
    int builtTurrets = 0;
    int firingTurrets = 0;  // built turrets with a target

    /// True when this frame is busier than `other`: more live enemies, then more firing turrets.
    bool BusierThan(const FightLoad& other) const {
        if (aliveEnemies != other.aliveEnemies) return aliveEnemies > other.aliveEnemies;
        return firingTurrets > other.firingTurrets;
    }
};

/// Counts the live enemies and the built and firing turrets of the scene's current level.
inline FightLoad MeasureLoad(const Platform::Scene& scene) {
    FightLoad load;
    const auto* manager = scene.FindObjectOfType<Gameplay::LevelManager>();
    const Gameplay::Level* level = manager ? manager->CurrentLevel() : nullptr;
    if (!level) return load;
    if (const Gameplay::EnemiesHandler* handler = level->EnemiesHandler())
        for (const auto& enemy : handler->Enemies())
            if (enemy) ++load.aliveEnemies;
    for (const Gameplay::Construction* site : scene.FindObjectsOfType<Gameplay::Construction>()) {
        if (!site->Activated()) continue;
        ++load.builtTurrets;
        if (site->Target()) ++load.firingTurrets;
    }
    return load;
}

/// The headless game at one list entry, played by the automatic player at seed 1, skill 2.
class LevelRun {
public:
    explicit LevelRun(int index) {
        keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<QuietLog>(), 1);
        App::AutoPlayOptions options;
        options.firstLevel = options.lastLevel = index;
        options.attempts = 1;
        player = std::make_unique<App::AutoPlayer>(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
        started = player->Start();
    }

    /// Number of entries in the shipped level list (0 when the data does not load).
    static int LevelCount() {
        const auto keyboard = App::InstallServices(App::RunMode::Headless, std::make_shared<QuietLog>(), 1);
        App::AutoPlayer probe(App::AutoPlayOptions{}, *keyboard, App::ScreenSize{1280.0f, 720.0f});
        if (!probe.Start()) return 0;
        return static_cast<int>(probe.RequestedLevels().size());
    }

    bool Started() const { return started; }
    bool Done() const { return !started || player->Done() || frames >= MAX_LEVEL_FRAMES; }
    long Frames() const { return frames; }
    /// One frame of the game, its input first.
    void Frame() {
        player->Frame(FRAME_TIME);
        ++frames;
    }
    Platform::Scene* GetScene() const { return player->GetScene(); }
    FightLoad Load() const { return GetScene() ? MeasureLoad(*GetScene()) : FightLoad{}; }

private:
    std::shared_ptr<Platform::ScriptedKeyboard> keyboard;
    std::unique_ptr<App::AutoPlayer> player;
    bool started = false;
    long frames = 0;
};

/// The busiest frame of a level's play: its frame number and how busy it was.
struct Peak {
    long frame = -1;
    FightLoad load;
};

/// Plays the level at `index` through and returns its busiest frame (the first of equals).
inline Peak FindPeak(int index) {
    LevelRun run(index);
    Peak peak;
    while (!run.Done()) {
        run.Frame();
        const FightLoad load = run.Load();
        if (peak.frame < 0 || load.BusierThan(peak.load)) peak = {run.Frames(), load};
    }
    return peak;
}

}  // namespace Bench
