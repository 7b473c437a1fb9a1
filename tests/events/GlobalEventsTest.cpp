/*
 * Publishes records on typed event channels, one channel per record type, and checks who hears
 * them, how often and what the registry keeps. Channels and registry are static, so the fixture
 * resets the run statics before and after each case to keep listeners from leaking into the next.
 * Delivery is synchronous: results are read straight after Call, with no frame in between. A
 * second fixture adds a scene object with an image and a GameInput, where a published record shows
 * up as the image's pointer-target flag.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "events/GameInput.h"
#include "events/GlobalEventRecords.h"
#include "events/GlobalEvents.h"
#include "events/GlobalEventsMaitenance.h"
#include "platform/RunState.h"
#include "platform/Image.h"
#include "platform/Scene.h"
#include "platform/Services.h"

namespace {

using namespace Gameplay;

// Listens to two record types and keeps what it heard.
struct Listener : Platform::Lifetime {
    std::vector<bool> flags;
    std::vector<int> combos;
    void Heard(OnGameInputEnable record) { flags.push_back(record.Flag); }
    void HeardCombo(OnCombo record) { combos.push_back(record.Count); }
};

class GlobalEventsTest : public ::testing::Test {
protected:
    // The member initialiser installs the services before the body resets the statics. The checks
    // for an empty registry and for exact sizes depend on this clean start.
    GlobalEventsTest() : services(Platform::Services::InstallForTests()) { Platform::RunStatics::ResetAll(); }
    ~GlobalEventsTest() override { Platform::RunStatics::ResetAll(); }

    // Compares channel addresses through the common base GlobalEvents<>. The count must be exactly
    // 1, so a channel entered twice gives false just like one that is missing.
    template <class T>
    static bool Registered() {
        const auto& channels = GlobalEventsMaitenance::RegisteredEvents();
        const GlobalEvents<>* channel = &GlobalEvents<T>::EventSystemInstance();
        return std::count(channels.begin(), channels.end(), channel) == 1;
    }

    // Members die in reverse order after the destructor's body: statics are reset first, then the
    // listener goes, then the services.
    Platform::Services::TestSet services;
    Listener listener;
};

TEST_F(GlobalEventsTest, PublishingWithoutListenersMakesTheChannelButDoesNotRegisterIt) {
    GlobalEvents<OnDebugLog>::Call(OnDebugLog{"nobody hears this"});
    EXPECT_EQ(GlobalEvents<OnDebugLog>::EventSystemInstance().ListenerCount(), 0u);
    EXPECT_FALSE(Registered<OnDebugLog>());
    EXPECT_TRUE(GlobalEventsMaitenance::RegisteredEvents().empty());
}

TEST_F(GlobalEventsTest, AChannelIsRegisteredOnceThoughItLosesAndRegainsItsListeners) {
    auto& happened = GlobalEvents<OnGameInputEnable>::Happened;
    happened.Subscribe(&listener, &Listener::Heard);
    happened.Unsubscribe(&listener, &Listener::Heard);
    EXPECT_EQ(GlobalEvents<OnGameInputEnable>::EventSystemInstance().ListenerCount(), 0u);
    EXPECT_TRUE(Registered<OnGameInputEnable>());  // the registry only grows
    // Subscribing again after the count fell to zero must not add a second entry, hence the size
    // of 1 below.
    happened.Subscribe(&listener, &Listener::Heard);
    EXPECT_TRUE(Registered<OnGameInputEnable>());
    EXPECT_EQ(GlobalEventsMaitenance::RegisteredEvents().size(), 1u);

    GlobalEvents<OnCombo>::Happened.Subscribe(&listener, &Listener::HeardCombo);
    ASSERT_EQ(GlobalEventsMaitenance::RegisteredEvents().size(), 2u);
    // Entries keep the order of first registration, so the channel that got its listener second
    // sits at index 1.
    EXPECT_EQ(GlobalEventsMaitenance::RegisteredEvents()[1], &GlobalEvents<OnCombo>::EventSystemInstance());
}

TEST_F(GlobalEventsTest, ChannelsOfDifferentRecordTypesAreIndependent) {
    GlobalEvents<OnGameInputEnable>::Happened.Subscribe(&listener, &Listener::Heard);
    GlobalEvents<OnCombo>::Happened.Subscribe(&listener, &Listener::HeardCombo);
    GlobalEvents<OnGameInputEnable>::Call(OnGameInputEnable{true});
    EXPECT_EQ(listener.flags, std::vector<bool>{true});
    EXPECT_TRUE(listener.combos.empty());
    GlobalEvents<OnCombo>::Call(OnCombo{3});
    EXPECT_EQ(listener.combos, std::vector<int>{3});
    EXPECT_EQ(listener.flags.size(), 1u);
}

// Subscriptions are not merged. Two of them turn Call 1 into {1, 1}; one Unsubscribe takes away a
// single entry, so Call 2 adds one 2; with both gone, Call 3 leaves the size at 3.
TEST_F(GlobalEventsTest, AListenerAddedTwiceHearsTwiceAndLeavesOneAtATime) {
    auto& happened = GlobalEvents<OnCombo>::Happened;
    happened.Subscribe(&listener, &Listener::HeardCombo);
    happened.Subscribe(&listener, &Listener::HeardCombo);
    GlobalEvents<OnCombo>::Call(OnCombo{1});
    EXPECT_EQ(listener.combos, (std::vector<int>{1, 1}));
    happened.Unsubscribe(&listener, &Listener::HeardCombo);
    GlobalEvents<OnCombo>::Call(OnCombo{2});
    EXPECT_EQ(listener.combos, (std::vector<int>{1, 1, 2}));
    happened.Unsubscribe(&listener, &Listener::HeardCombo);
    happened.Unsubscribe(&listener, &Listener::HeardCombo);  // none left: nothing happens
    GlobalEvents<OnCombo>::Call(OnCombo{3});
    EXPECT_EQ(listener.combos.size(), 3u);
}

TEST_F(GlobalEventsTest, ListenersGetTheirOwnCopyOfTheRecord) {
    std::vector<std::string> heard;
    // The first listener alters its parameter after noting it. Were the record shared, the second
    // would note the altered text instead of "hello".
    GlobalEvents<OnDebugLog>::Happened.Add(Platform::Delegate<OnDebugLog>::FromFunction([&](OnDebugLog record) {
        heard.push_back(record.Message);
        record.Message = "changed by the first";
    }));
    GlobalEvents<OnDebugLog>::Happened.Add(
        Platform::Delegate<OnDebugLog>::FromFunction([&](OnDebugLog record) { heard.push_back(record.Message); }));
    OnDebugLog sent{"hello"};
    GlobalEvents<OnDebugLog>::Call(sent);
    EXPECT_EQ(heard, (std::vector<std::string>{"hello", "hello"}));
    EXPECT_EQ(sent.Message, "hello");
}

TEST_F(GlobalEventsTest, ADestroyedListenerHearsNothing) {
    auto gone = std::make_unique<Listener>();
    // The doomed listener subscribes first and is never unsubscribed, so the call has to get past
    // its entry to reach the living one.
    GlobalEvents<OnCombo>::Happened.Subscribe(gone.get(), &Listener::HeardCombo);
    GlobalEvents<OnCombo>::Happened.Subscribe(&listener, &Listener::HeardCombo);
    gone.reset();
    GlobalEvents<OnCombo>::Call(OnCombo{5});
    EXPECT_EQ(listener.combos, std::vector<int>{5});
}

// --- the input catcher ---

struct PointerCounter {
    int downs = 0, ups = 0, moves = 0;
    void Down() { ++downs; }
    void Up() { ++ups; }
    void Moved() { ++moves; }
};

class GameInputTest : public GlobalEventsTest {
protected:
    // No case here ticks the scene, so the GameInput has to be listening as soon as AddComponent
    // returns.
    GameInputTest() {
        catcher = scene.CreateObject("Catcher");
        image = catcher->AddComponent<Platform::Image>();
        input = catcher->AddComponent<GameInput>();
    }

    // Owns the objects behind the raw pointers below. As a member of the derived fixture it is
    // destroyed before the base destructor resets the statics.
    Platform::Scene scene;
    Platform::SceneObject* catcher = nullptr;
    Platform::Image* image = nullptr;
    GameInput* input = nullptr;
};

TEST_F(GameInputTest, TheRecordSetsWhetherTapsHitTheCatcher) {
    GlobalEvents<OnGameInputEnable>::Call(OnGameInputEnable{false});
    EXPECT_FALSE(image->PointerTarget());
    GlobalEvents<OnGameInputEnable>::Call(OnGameInputEnable{true});
    EXPECT_TRUE(image->PointerTarget());
}

TEST_F(GameInputTest, EnabledTwiceItHandlesEachRecordTwice) {
    // A probe after each of the catcher's subscriptions reads what that handling did, then undoes it.
    std::vector<bool> seen;
    const auto probe = [&] {
        GlobalEvents<OnGameInputEnable>::Happened.Add(Platform::Delegate<OnGameInputEnable>::FromFunction(
            [&](OnGameInputEnable) {
                seen.push_back(image->PointerTarget());
                // Puts the flag back to true, so a false read by the next probe can come only from
                // another handling by the catcher.
                image->SetPointerTarget(true);
            }));
    };
    // Position matters: listeners run in the order catcher, probe, catcher again, probe. With a
    // single catcher entry at the front, the second probe would read the true left by the first,
    // giving {false, true}.
    probe();
    input->SetEnabled(false);
    input->SetEnabled(true);
    probe();
    GlobalEvents<OnGameInputEnable>::Call(OnGameInputEnable{false});
    EXPECT_EQ(seen, (std::vector<bool>{false, false}));
    // Two probes plus two entries of the catcher: disabling removed none and enabling added one.
    EXPECT_EQ(GlobalEvents<OnGameInputEnable>::EventSystemInstance().ListenerCount(), 4u);
}

TEST_F(GameInputTest, ACatcherWithoutAnImageIgnoresTheRecord) {
    Platform::SceneObject* bare = scene.CreateObject("Bare");
    bare->AddComponent<GameInput>();
    // The fixture's own catcher hears the same channel, so its image turning false shows that the
    // record really was delivered.
    GlobalEvents<OnGameInputEnable>::Call(OnGameInputEnable{false});  // must not touch a missing image
    EXPECT_FALSE(image->PointerTarget());
}

TEST_F(GameInputTest, PointerInputRaisesTheStaticEvents) {
    PointerCounter counter;
    GameInput::OnPointerDown.Subscribe(&counter, &PointerCounter::Down);
    GameInput::OnPointerUp.Subscribe(&counter, &PointerCounter::Up);
    GameInput::OnPointerMove.Subscribe(&counter, &PointerCounter::Moved);
    EXPECT_EQ(GameInput::OnPointerDown.Count(), 2u);  // behind the one that does nothing
    // On GameInput these names mean the static events, so the handler methods of the same names
    // are called through the base pointer.
    Platform::PointerHandler* widget = input;
    widget->OnPointerDown(Platform::Vec2(1.0f, 2.0f));
    widget->OnPointerMove(Platform::Vec2(3.0f, 2.0f));
    widget->OnPointerMove(Platform::Vec2(4.0f, 2.0f));
    widget->OnPointerUp(Platform::Vec2(4.0f, 2.0f));
    EXPECT_EQ(counter.downs, 1);
    EXPECT_EQ(counter.moves, 2);
    EXPECT_EQ(counter.ups, 1);
}

}  // namespace
