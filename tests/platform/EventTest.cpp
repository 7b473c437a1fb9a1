/*
 * Tests what an event does with its list of handlers when it is raised, changed in the middle of a
 * raise, or left with listeners whose objects are destroyed. Handlers append text to one shared
 * log, reached through a global pointer that the fixture sets before each test, so a test
 * subscribes handlers, raises through the source and compares the log with the expected calls in
 * order. A test that raises more than once clears the log in between. The later tests use a scene,
 * where destroying an object and freeing it are separate steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Event.h"
#include "platform/Scene.h"

using namespace Platform;

namespace {

struct Source;
// Handlers are separate structs that cannot see the fixture, so they log through this pointer. It
// is null until SetUp runs and is valid only while that test's fixture lives.
std::vector<std::string>* g_calls = nullptr;

struct Handler {
    std::string name;
    void OnPing() { g_calls->push_back(name); }
    void OnValue(int v) { g_calls->push_back(name + std::to_string(v)); }
};

struct Source {
    Event<Source> OnPing;
    Event<Source, int> OnValue;
    void Ping() { OnPing.Raise(); }
    void Value(int v) { OnValue.Raise(v); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    std::vector<std::string> calls;
    Source source;
    Handler a{"a"}, b{"b"};
};

TEST_F(EventTest, RaiseWithoutSubscribersDoesNothing) {
    source.Ping();
    source.Value(3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventTest, SubscribeAppendsAndUnsubscribeRemovesTheLastEqualEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, Handler*>> ops;  // '+' subscribe, '-' unsubscribe
        std::vector<std::string> expected;
    };
    // Worked example, third row: a, b, a are subscribed and one a is removed, leaving a, b.
    // Removing the first a instead would leave b, a and fail.
    const std::vector<Case> cases = {
        {"order of subscription", {{'+', &a}, {'+', &b}}, {"a", "b"}},
        {"duplicates are called twice", {{'+', &a}, {'+', &b}, {'+', &a}}, {"a", "b", "a"}},
        {"removes the last of equal entries", {{'+', &a}, {'+', &b}, {'+', &a}, {'-', &a}}, {"a", "b"}},
        {"removing an absent entry does nothing", {{'+', &a}, {'-', &b}}, {"a"}},
        {"remove from empty list", {{'-', &a}}, {}},
    };
    for (const Case& c : cases) {
        // A new source for each case keeps subscriptions from leaking into the next one; the log
        // belongs to the fixture, so it has to be cleared by hand.
        Source s;
        calls.clear();
        for (auto [op, h] : c.ops) {
            if (op == '+') s.OnPing.Subscribe(h, &Handler::OnPing);
            else s.OnPing.Unsubscribe(h, &Handler::OnPing);
        }
        s.Ping();
        EXPECT_EQ(calls, c.expected) << c.name;
    }
}

struct Mutator {
    Source* source = nullptr;
    Handler* other = nullptr;
    bool subscribe = true;
    void OnPing() {
        // Logged before the list is changed, so "m" shows that the mutator ran even if the change
        // affects later handlers.
        g_calls->push_back("m");
        if (subscribe) source->OnPing.Subscribe(other, &Handler::OnPing);
        else source->OnPing.Unsubscribe(other, &Handler::OnPing);
    }
};

TEST_F(EventTest, ChangesDuringARaiseTakeEffectAtTheNextRaise) {
    // Subscribing during a raise: the new handler is not called by this raise.
    Mutator adder{&source, &b, true};
    source.OnPing.Subscribe(&adder, &Mutator::OnPing);
    source.Ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"m"}));
    calls.clear();
    // The adder has to go before the second raise, or it would log "m" again and subscribe b a
    // second time.
    source.OnPing.Unsubscribe(&adder, &Mutator::OnPing);
    source.Ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    // Unsubscribing during a raise: the removed handler is still called by this raise.
    Source s2;
    Mutator remover{&s2, &a, false};
    // The remover is subscribed ahead of a, so a is removed before its turn comes in the same
    // raise.
    s2.OnPing.Subscribe(&remover, &Mutator::OnPing);
    s2.OnPing.Subscribe(&a, &Handler::OnPing);
    calls.clear();
    s2.Ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"m", "a"}));
    calls.clear();
    // The remover runs again and unsubscribes a, which is already absent; that does nothing.
    s2.Ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"m"}));
}

TEST_F(EventTest, IntArgumentReachesEveryHandler) {
    source.OnValue.Subscribe(&a, &Handler::OnValue);
    source.OnValue.Subscribe(&b, &Handler::OnValue);
    source.Value(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
}

struct BaseLevel {
    virtual ~BaseLevel() = default;
    // A pointer to a virtual member function dispatches on the object's real type, so a binding
    // made here reaches an override.
    void Bind(Source& s) { s.OnPing.Subscribe(this, &BaseLevel::OnPing); }
    void Unbind(Source& s) { s.OnPing.Unsubscribe(this, &BaseLevel::OnPing); }
    virtual void OnPing() { g_calls->push_back("base"); }
};
struct DerivedLevel : BaseLevel {
    void OnPing() override { g_calls->push_back("derived"); }
};

TEST_F(EventTest, VirtualHandlerBoundInTheBaseReachesTheOverride) {
    DerivedLevel level;
    level.Bind(source);
    source.Ping();
    EXPECT_EQ(calls, (std::vector<std::string>{"derived"}));
    // Bound from the derived side, it is the same delegate and unsubscribes the base binding.
    source.OnPing.Unsubscribe(&level, &BaseLevel::OnPing);
    calls.clear();
    source.Ping();
    EXPECT_TRUE(calls.empty());
}

struct Listener : Component {
    void OnPing() { g_calls->push_back(Object().Name()); }
};

TEST_F(EventTest, HandlersOfDestroyedObjectsAreSkipped) {
    Scene scene;
    auto* first = scene.CreateObject("first")->AddComponent<Listener>();
    auto* second = scene.CreateObject("second")->AddComponent<Listener>();
    source.OnPing.Subscribe(first, &Listener::OnPing);
    source.OnPing.Subscribe(second, &Listener::OnPing);
    // Destroy only marks the object; it is freed by the Tick below. The two raises cover both
    // states.
    scene.Destroy(&first->Object());
    source.Ping();  // due for destruction: hears nothing, though it still exists this frame
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
    scene.Tick(0.02f);
    calls.clear();
    source.Ping();  // gone: the entry is skipped without touching freed memory
    EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
}

// A listener that destroys another one, or raises the event again from inside the raise.
struct Destroyer : Component {
    Source* source = nullptr;
    SceneObject* victim = nullptr;
    bool raiseAgain = false;
    void OnPing() {
        g_calls->push_back(Object().Name());
        if (victim) GetScene().Destroy(victim);
        // Cleared so that a nested or later raise does not destroy the same object again.
        victim = nullptr;
        if (raiseAgain) {
            // Reset before raising, otherwise the nested call would raise again without end.
            raiseAgain = false;
            source->Ping();
        }
    }
};

TEST_F(EventTest, EntriesOfListenersThatAreGoneAreDroppedOnceARaiseIsOver) {
    struct Case {
        const char* name;
        bool destroyBefore;  // "first" is due for destruction before the raise
        bool destroyDuring;  // the destroyer, called first, destroys "second" during the raise
        bool raiseAgain;     // the destroyer raises the event again from inside
        std::vector<std::string> heard;
        std::size_t left;  // entries after the raise
    };
    // Last row traced: the outer raise calls the destroyer, which marks "second" and raises again.
    // The inner raise calls the destroyer and a, skipping both marked listeners; the outer one
    // then skips them too and calls a. Only the destroyer and a remain, hence 2.
    const std::vector<Case> cases = {
        {"nobody gone keeps every entry", false, false, false, {"destroyer", "first", "second", "a"}, 4},
        {"one gone before the raise", true, false, false, {"destroyer", "second", "a"}, 3},
        {"one going during the raise is skipped by it", false, true, false, {"destroyer", "first", "a"}, 3},
        {"a raise from inside drops, the outer one goes on with its own list", true, true, true,
         {"destroyer", "destroyer", "a", "a"}, 2},
    };
    for (const Case& c : cases) {
        Scene scene;
        Source s;
        calls.clear();
        auto* destroyer = scene.CreateObject("destroyer")->AddComponent<Destroyer>();
        auto* first = scene.CreateObject("first")->AddComponent<Listener>();
        auto* second = scene.CreateObject("second")->AddComponent<Listener>();
        destroyer->source = &s;
        destroyer->raiseAgain = c.raiseAgain;
        if (c.destroyDuring) destroyer->victim = &second->Object();
        // Subscribed first so that it acts before the turn of "second" comes.
        s.OnPing.Subscribe(destroyer, &Destroyer::OnPing);
        s.OnPing.Subscribe(first, &Listener::OnPing);
        s.OnPing.Subscribe(second, &Listener::OnPing);
        s.OnPing.Subscribe(&a, &Handler::OnPing);
        if (c.destroyBefore) scene.Destroy(&first->Object());
        s.Ping();
        EXPECT_EQ(calls, c.heard) << c.name;
        // Checked before Tick, so entries must be dropped by the raise itself and not by the
        // freeing of the objects.
        EXPECT_EQ(s.OnPing.Count(), c.left) << c.name;
        // Gone for good: the next frame frees them, and the event no longer holds them.
        scene.Tick(0.02f);
        calls.clear();
        // By now the destroyer has no victim and no repeat left, so this is a plain raise and the
        // count must stay the same.
        s.Ping();
        EXPECT_EQ(s.OnPing.Count(), c.left) << c.name;
    }
}

}  // namespace
