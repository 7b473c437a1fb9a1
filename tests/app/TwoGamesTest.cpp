// Two different games in one process: one after the other, and taking turns frame by frame in two
// scenes, each with its own run state (platform/RunState.h). Each plays as it does alone: the same
// log, line for line, and the same results.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayScore.h"
#include "app/frontend/AutoPlayer.h"
#include "app/frontend/FrontEndServices.h"
#include "platform/RunState.h"
#include "platform/Services.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr long MAX_FRAMES = 60L * 60L * 60L;  // an hour of game time

App::AutoPlayOptions Game(int level, int skill, std::uint32_t seed) {
    App::AutoPlayOptions o;
    o.firstLevel = o.lastLevel = level;
    o.skill = skill;
    o.seed = seed;
    return o;
}

// Two games that differ in level, skill and seed.
const App::AutoPlayOptions FIRST = Game(1, 2, 3);
const App::AutoPlayOptions SECOND = Game(2, 3, 8);

struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> results;
    long frames = 0;
};

// One game with its own services; every call runs inside `state` when one is given.
class OneGame {
public:
    OneGame(const App::AutoPlayOptions& options, Platform::RunState* state) : state(state) {
        Enter in(state);
        keyboard = App::InstallServices(App::RunMode::Headless, log, options.seed);
        player = std::make_unique<App::AutoPlayer>(options, *keyboard, App::ScreenSize{1280.0f, 720.0f});
        started = player->Start();
    }
    ~OneGame() {
        Enter in(state);
        player.reset();
    }

    /// One frame; false once the game is done.
    bool Step() {
        Enter in(state);
        if (!started || player->Done() || frames >= MAX_FRAMES) return false;
        player->Frame(FRAME);
        ++frames;
        return true;
    }

    Outcome Result() const {
        Outcome out{log->Lines(), {}, frames};
        for (const App::LevelResult& r : player->Results()) out.results.push_back(App::ResultLine(r));
        return out;
    }

private:
    // Enters the game's run state, when it has one, for the life of the scope.
    struct Enter {
        explicit Enter(Platform::RunState* s) { if (s) scope.emplace(*s); }
        std::optional<Platform::RunState::Scope> scope;
    };

    Platform::RunState* state;
    std::shared_ptr<Platform::MemoryLog> log = std::make_shared<Platform::MemoryLog>();
    std::shared_ptr<Platform::ScriptedKeyboard> keyboard;
    std::unique_ptr<App::AutoPlayer> player;
    bool started = false;
    long frames = 0;
};

// A game alone: in a run state of its own, which starts as a fresh process does.
Outcome Alone(const App::AutoPlayOptions& options) {
    Platform::RunState state;
    OneGame game(options, &state);
    while (game.Step()) {}
    return game.Result();
}

void ExpectSame(const Outcome& played, const Outcome& alone) {
    ASSERT_FALSE(alone.results.empty());
    EXPECT_EQ(played.results, alone.results);
    EXPECT_EQ(played.frames, alone.frames);
    ASSERT_EQ(played.log.size(), alone.log.size());
    for (std::size_t i = 0; i < alone.log.size(); ++i) ASSERT_EQ(played.log[i], alone.log[i]) << "log line " << i;
}

TEST(TwoGamesTest, OneAfterTheOtherInTheProcessEachPlaysAsAlone) {
    const Outcome first = Alone(FIRST), second = Alone(SECOND);
    // The process's own statics, no run state: the second game starts after the first left its
    // state behind, and the reset at its start makes it a fresh one.
    Outcome playedFirst, playedSecond;
    {
        OneGame game(FIRST, nullptr);
        while (game.Step()) {}
        playedFirst = game.Result();
    }
    {
        OneGame game(SECOND, nullptr);
        while (game.Step()) {}
        playedSecond = game.Result();
    }
    ExpectSame(playedFirst, first);
    ExpectSame(playedSecond, second);
}

TEST(TwoGamesTest, TakingTurnsFrameByFrameInTwoScenesEachPlaysAsAlone) {
    const Outcome first = Alone(FIRST), second = Alone(SECOND);
    Platform::RunState stateA, stateB;
    OneGame a(FIRST, &stateA), b(SECOND, &stateB);
    bool playingA = true, playingB = true;
    while (playingA || playingB) {
        if (playingA) playingA = a.Step();
        if (playingB) playingB = b.Step();
    }
    ExpectSame(a.Result(), first);
    ExpectSame(b.Result(), second);
    // The games' services were their own: the process's are as they were.
    EXPECT_FALSE(stateA.Entered());
    EXPECT_FALSE(stateB.Entered());
}

}  // namespace
