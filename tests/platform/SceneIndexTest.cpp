// The scene's shortcuts must answer exactly as a walk over every component would: the per-hook
// lists call the same hooks in the same order, and the per-type index finds the same components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Scene.h"

using namespace Platform;

namespace {

std::vector<std::string> g_calls;

// Each hook it overrides writes "<id>.<hook>".
struct UpdateOnly : Component {
    std::string id;
    explicit UpdateOnly(std::string i) : id(std::move(i)) {}
    void Update() override { g_calls.push_back(id + ".Update"); }
};
struct LateOnly : Component {
    std::string id;
    explicit LateOnly(std::string i) : id(std::move(i)) {}
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
};
struct FixedOnly : Component {
    std::string id;
    explicit FixedOnly(std::string i) : id(std::move(i)) {}
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
};
// Overrides nothing per frame.
struct Quiet : Component {};
// Inherits its Update from UpdateOnly: still has work.
struct DerivedUpdate : UpdateOnly {
    using UpdateOnly::UpdateOnly;
};

// An interface beside Component, as PointerHandler is.
struct Marker {
    virtual ~Marker() = default;
};
struct MarkedQuiet : Quiet, Marker {};
// Its Component part does not start the object: a cast must move the pointer.
struct MarkerFirst : Marker, Quiet {};

// Adds a component in its Update and in its LateUpdate, once each.
struct AddsDuringFrame : Component {
    bool added = false;
    void Update() override {
        if (added) return;
        added = true;
        GetScene().CreateObject("added")->AddComponent<LateOnly>("added");
    }
};

// In its Update, switches the components it was given off, then those it was given on.
struct Switcher : Component {
    std::vector<Component*> enable, disable;
    void Update() override {
        g_calls.push_back("switch");
        for (Component* c : disable) c->SetEnabled(false);
        for (Component* c : enable) c->SetEnabled(true);
        enable.clear();
        disable.clear();
    }
};

class SceneIndexTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    std::vector<std::string> Frame() {
        g_calls.clear();
        scene.Tick(Time::FIXED_DELTA_TIME);
        return g_calls;
    }
    Scene scene;
};

TEST_F(SceneIndexTest, HooksRunInCreationOrderAndQuietComponentsDropOut) {
    scene.CreateObject("q1")->AddComponent<Quiet>();
    scene.CreateObject("u")->AddComponent<UpdateOnly>("u");
    scene.CreateObject("l")->AddComponent<LateOnly>("l");
    scene.CreateObject("f")->AddComponent<FixedOnly>("f");
    scene.CreateObject("d")->AddComponent<DerivedUpdate>("d");
    scene.CreateObject("q2")->AddComponent<Quiet>();
    const std::vector<std::string> expected{"f.FixedUpdate", "u.Update", "d.Update", "l.LateUpdate"};
    // The first frame finds out who has no work; the later ones go on the same.
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(Frame(), expected) << "frame " << frame;
}

TEST_F(SceneIndexTest, DisabledAndInactiveComponentsKeepTheirPlace) {
    auto* a = scene.CreateObject("a")->AddComponent<UpdateOnly>("a");
    SceneObject* b = scene.CreateObject("b");
    b->AddComponent<UpdateOnly>("b");
    scene.CreateObject("c")->AddComponent<UpdateOnly>("c");
    Frame();
    a->SetEnabled(false);
    b->SetActive(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"c.Update"}));
    b->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "c.Update"}));
}

// As a walk over every component would: one switched on later in creation order is called in the
// same round, one earlier waits for the next frame, one switched off is not called.
TEST_F(SceneIndexTest, ComponentsSwitchedDuringAHookKeepTheirTurn) {
    auto* early = scene.CreateObject("early")->AddComponent<UpdateOnly>("early");
    auto* switcher = scene.CreateObject("switcher")->AddComponent<Switcher>();
    auto* late = scene.CreateObject("late")->AddComponent<UpdateOnly>("late");
    auto* gone = scene.CreateObject("gone")->AddComponent<UpdateOnly>("gone");
    auto* last = scene.CreateObject("last")->AddComponent<UpdateOnly>("last");
    Frame();
    early->SetEnabled(false);
    late->SetEnabled(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"switch", "gone.Update", "last.Update"}));
    switcher->enable = {early, late};
    switcher->disable = {gone};
    EXPECT_EQ(Frame(), (std::vector<std::string>{"switch", "late.Update", "last.Update"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"early.Update", "switch", "late.Update", "last.Update"}));
    // Off and on again within one round: called once, in its place.
    switcher->disable = {last};
    switcher->enable = {last};
    EXPECT_EQ(Frame(), (std::vector<std::string>{"early.Update", "switch", "late.Update", "last.Update"}));
}

// Members that leave a round before a hook switches an earlier one on: the one switched on waits
// for the next round in its place, and no one is called twice or skipped.
TEST_F(SceneIndexTest, ComponentsLeavingBeforeAHookThatSwitchesOneOnKeepTheOrder) {
    auto* a = scene.CreateObject("a")->AddComponent<UpdateOnly>("a");
    auto* b = scene.CreateObject("b")->AddComponent<UpdateOnly>("b");
    auto* switcher = scene.CreateObject("switcher")->AddComponent<Switcher>();
    scene.CreateObject("c")->AddComponent<UpdateOnly>("c");
    Frame();
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"b.Update", "switch", "c.Update"}));
    b->SetEnabled(false);
    switcher->enable = {a};
    EXPECT_EQ(Frame(), (std::vector<std::string>{"switch", "c.Update"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "switch", "c.Update"}));
    b->SetEnabled(true);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a.Update", "b.Update", "switch", "c.Update"}));
}

TEST_F(SceneIndexTest, ComponentsAddedInUpdateWaitForTheNextFrame) {
    scene.CreateObject("s")->AddComponent<AddsDuringFrame>();
    scene.CreateObject("l")->AddComponent<LateOnly>("l");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"l.LateUpdate"}));
    EXPECT_EQ(Frame(), (std::vector<std::string>{"l.LateUpdate", "added.LateUpdate"}));
}

TEST_F(SceneIndexTest, DestroyedComponentsLeaveTheHookLists) {
    SceneObject* gone = scene.CreateObject("gone");
    gone->AddComponent<UpdateOnly>("gone");
    scene.CreateObject("kept")->AddComponent<UpdateOnly>("kept");
    scene.Destroy(gone);
    EXPECT_EQ(Frame(), (std::vector<std::string>{"gone.Update", "kept.Update"}));  // goes at the frame's end
    EXPECT_EQ(Frame(), (std::vector<std::string>{"kept.Update"}));
}

TEST_F(SceneIndexTest, TypeQueriesFollowComponentsComingAndGoing) {
    auto* u1 = scene.CreateObject("u1")->AddComponent<UpdateOnly>("u1");
    auto* m1 = scene.CreateObject("m1")->AddComponent<MarkedQuiet>();
    // The first ask fills the index; later additions join it in creation order.
    EXPECT_EQ(scene.FindObjectsOfType<UpdateOnly>(), (std::vector<UpdateOnly*>{u1}));
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(), (std::vector<Marker*>{m1}));
    SceneObject* second = scene.CreateObject("d");
    auto* d = second->AddComponent<DerivedUpdate>("d");
    auto* m2 = scene.CreateObject("m2")->AddComponent<MarkedQuiet>();
    EXPECT_EQ(scene.FindObjectsOfType<UpdateOnly>(), (std::vector<UpdateOnly*>{u1, d}));
    EXPECT_EQ(scene.FindObjectsOfType<Marker>(), (std::vector<Marker*>{m1, m2}));
    EXPECT_EQ(scene.FindObjectOfType<DerivedUpdate>(), d);
    // Inactive, disabled and destroyed ones are not found; the others are.
    u1->SetEnabled(false);
    EXPECT_EQ(scene.FindObjectOfType<UpdateOnly>(), d);
    second->SetActive(false);
    EXPECT_EQ(scene.FindObjectOfType<UpdateOnly>(), nullptr);
    u1->SetEnabled(true);
    second->SetActive(true);
    scene.Destroy(&u1->Object());
    Frame();
    EXPECT_EQ(scene.FindObjectsOfType<UpdateOnly>(), (std::vector<UpdateOnly*>{d}));
    EXPECT_TRUE(scene.FindObjectsOfType<FixedOnly>().empty());
}

TEST_F(SceneIndexTest, EachSceneKeepsItsOwnIndex) {
    Scene other;
    auto* here = scene.CreateObject("here")->AddComponent<Quiet>();
    auto* there = other.CreateObject("there")->AddComponent<Quiet>();
    EXPECT_EQ(scene.FindObjectsOfType<Quiet>(), (std::vector<Quiet*>{here}));
    EXPECT_EQ(other.FindObjectsOfType<Quiet>(), (std::vector<Quiet*>{there}));
}

// GetComponent keeps each class's answer after its first cast: asked twice (the first ask fills
// the answers, the second reads them), every type gets what a dynamic_cast over the components gives.
template <class T>
void ExpectCastsOf(const SceneObject& object, const char* type) {
    std::vector<T*> cast;
    for (const auto& c : object.Components())
        if (auto* t = dynamic_cast<T*>(c.get())) cast.push_back(t);
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(object.GetComponents<T>(), cast) << type << ", ask " << ask;
        EXPECT_EQ(object.GetComponent<T>(), cast.empty() ? nullptr : cast.front()) << type << ", ask " << ask;
    }
}

TEST_F(SceneIndexTest, GetComponentAnswersAsADynamicCast) {
    SceneObject* object = scene.CreateObject("mixed");
    object->AddComponent<Quiet>();
    object->AddComponent<DerivedUpdate>("d");
    object->AddComponent<MarkerFirst>();
    object->AddComponent<UpdateOnly>("u");
    object->AddComponent<MarkedQuiet>();
    ExpectCastsOf<Component>(*object, "Component");
    ExpectCastsOf<Quiet>(*object, "Quiet");
    ExpectCastsOf<const Quiet>(*object, "const Quiet");
    ExpectCastsOf<UpdateOnly>(*object, "UpdateOnly");
    ExpectCastsOf<DerivedUpdate>(*object, "DerivedUpdate");
    ExpectCastsOf<MarkerFirst>(*object, "MarkerFirst");
    ExpectCastsOf<MarkedQuiet>(*object, "MarkedQuiet");
    ExpectCastsOf<Marker>(*object, "Marker");
    ExpectCastsOf<LateOnly>(*object, "LateOnly");
    EXPECT_EQ(scene.CreateObject("empty")->GetComponent<Quiet>(), nullptr);
}

}  // namespace
