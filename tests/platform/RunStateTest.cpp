// The statics a run owns: registered where they are defined, reset together, swapped per run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/RunState.h"

namespace {

// A small static holder as the game has them: a counter and a list reset together, an installed
// service the front end sets up, and an event.
struct Holder {
    static inline int counter = 0;
    static inline std::vector<std::string> names;
    static inline std::string installed;
    static inline Platform::Event<Holder> changed;
    static void Raise() { changed.Raise(); }
};

const bool HOLDER_STATICS = Platform::RunStatics::Register(
    [] {
        Holder::counter = 7;
        Holder::names.clear();
    },
    Holder::counter, Holder::names);
const bool HOLDER_INSTALLED = Platform::RunStatics::Install([] { Holder::installed = "default"; }, Holder::installed);
const bool HOLDER_EVENT = Platform::RunStatics::Register([] {}, Holder::changed);

class RunStateTest : public testing::Test {
protected:
    RunStateTest() { Platform::RunStatics::ResetAll(); }
    ~RunStateTest() override {
        Platform::RunStatics::ResetAll();
        Holder::installed = "default";
    }
};

TEST_F(RunStateTest, RegistrationStartsTheStaticsAndAResetBringsThemBackButLeavesInstalledOnes) {
    EXPECT_EQ(Holder::counter, 7);
    EXPECT_EQ(Holder::installed, "default");
    Holder::counter = 12;
    Holder::names.push_back("a");
    Holder::installed = "the front end's";
    Platform::RunStatics::ResetAll();
    EXPECT_EQ(Holder::counter, 7);
    EXPECT_TRUE(Holder::names.empty());
    EXPECT_EQ(Holder::installed, "the front end's");
}

TEST_F(RunStateTest, ARunStartsFromTheStartValuesAndLeavingPutsBackWhatWasThere) {
    Holder::counter = 40;
    Holder::names = {"outside"};
    Holder::installed = "outside's";
    Platform::RunState run;
    {
        Platform::RunState::Scope in(run);
        EXPECT_TRUE(run.Entered());
        EXPECT_EQ(Holder::counter, 7);
        EXPECT_TRUE(Holder::names.empty());
        EXPECT_EQ(Holder::installed, "default");
        Holder::counter = 1;
        Holder::names.push_back("run");
    }
    EXPECT_FALSE(run.Entered());
    EXPECT_EQ(Holder::counter, 40);
    EXPECT_EQ(Holder::names, std::vector<std::string>{"outside"});
    EXPECT_EQ(Holder::installed, "outside's");
    // Entering again finds the run's own values where it left them.
    Platform::RunState::Scope again(run);
    EXPECT_EQ(Holder::counter, 1);
    EXPECT_EQ(Holder::names, std::vector<std::string>{"run"});
}

// Two runs taking turns each see only their own values, events included.
TEST_F(RunStateTest, TwoRunsTakingTurnsKeepTheirOwnValues) {
    Platform::RunState a, b;
    int heardA = 0, heardB = 0;
    for (int turn = 0; turn < 3; ++turn) {
        {
            Platform::RunState::Scope in(a);
            EXPECT_EQ(Holder::counter, 7 + turn);
            ++Holder::counter;
            if (turn == 0) Holder::changed.Add(Platform::Delegate<>::FromFunction([&] { ++heardA; }));
            Holder::Raise();
        }
        {
            Platform::RunState::Scope in(b);
            EXPECT_EQ(Holder::counter, 7 + 10 * turn);
            Holder::counter += 10;
            if (turn == 0) Holder::changed.Add(Platform::Delegate<>::FromFunction([&] { ++heardB; }));
            Holder::Raise();
            Holder::Raise();
        }
    }
    EXPECT_EQ(heardA, 3);
    EXPECT_EQ(heardB, 6);
    EXPECT_EQ(Holder::counter, 7);
    EXPECT_EQ(Holder::changed.Count(), 0u);
}

// A static first registered while a run is entered (a channel made on first use) belongs to that
// run: the process outside and other runs start it afresh.
TEST_F(RunStateTest, AStaticRegisteredDuringARunStaysWithThatRun) {
    static int late = -1;
    Platform::RunState a, b;
    {
        Platform::RunState::Scope in(a);
        static const bool registered = Platform::RunStatics::Register([] { late = 0; }, late);
        (void)registered;
        late = 5;
    }
    EXPECT_EQ(late, 0);
    {
        Platform::RunState::Scope in(b);
        EXPECT_EQ(late, 0);
        late = 9;
    }
    Platform::RunState::Scope in(a);
    EXPECT_EQ(late, 5);
}

TEST_F(RunStateTest, NestedScopesOfTheSameRunAndOfAnotherUnwindInOrder) {
    Platform::RunState a, b;
    {
        Platform::RunState::Scope outer(a);
        Holder::counter = 100;
        {
            Platform::RunState::Scope same(a);
            EXPECT_EQ(Holder::counter, 100);
            Platform::RunState::Scope other(b);
            EXPECT_EQ(Holder::counter, 7);
            Holder::counter = 200;
        }
        EXPECT_EQ(Holder::counter, 100);
    }
    EXPECT_EQ(Holder::counter, 7);
    Platform::RunState::Scope in(b);
    EXPECT_EQ(Holder::counter, 200);
}

}  // namespace
