// The game's physics layers (data/physics.json) against what its trigger handlers read: every pair
// a handler reacts to still forms, and the pairs none reads (the floor and the scenery under and
// round every trigger, enemies against enemies, turret sites against all but the soldier) are
// ruled out in the matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "combat/Character.h"
#include "flow/GameTypes.h"
#include "platform/CharacterController.h"
#include "platform/Collider.h"
#include "platform/DataLoader.h"
#include "platform/KinematicBody.h"
#include "platform/Physics.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "progress/Constants.h"

namespace {

namespace fs = std::filesystem;
using namespace Platform;
using Layers = Gameplay::Constants::LayersIds;

constexpr float STEP = 0.02f;  // one physics step a frame

// Joins the faults one to a line for a failure message; no faults give an empty string.
std::string Lines(const std::vector<DataFault>& faults) {
    std::string out;
    for (const auto& f : faults) out += f.Line() + "\n";
    return out;
}

// Notes every collider's object that comes into a trigger of its own object.
class PairProbe : public Component {
public:
    // Borrowed pointers, used only to compare addresses. The object noted is the one that carries
    // the collider, so a collider on a child counts as that child and not as the template's root.
    std::vector<const SceneObject*> entered;
    bool Saw(const SceneObject& o) const { return std::find(entered.begin(), entered.end(), &o) != entered.end(); }

protected:
    void OnTriggerEnter(Collider& other) override { entered.push_back(&other.Object()); }
};

// Gives each test a fresh scene and a loader that knows both the platform's and the game's types.
// The loader is handed the registry while it is still empty, so the constructor body must fill it
// before the first Load.
class LayerMatrixTest : public ::testing::Test {
protected:
    LayerMatrixTest() : loader(registry) {
        Services::InstallForTests();
        RegisterPlatformTypes(registry);
        Gameplay::RegisterGameTypes(registry);
    }

    // Faults fail the test without stopping it, and the template is returned as it came, so
    // callers that go on to use it must check for null themselves.
    TemplateRef Load(const std::string& file) {
        std::vector<DataFault> faults;
        TemplateRef t = loader.LoadTemplate(fs::path(DATA_DIR) / file, faults);
        EXPECT_TRUE(faults.empty()) << Lines(faults);
        return t;
    }

    // An authored template at the origin with only its colliders and bodies at work: the pairs
    // are the physics world's, whatever the behaviours would do with them.
    SceneObject* Colliders(const std::string& file) {
        const TemplateRef t = Load(file);
        if (!t) return nullptr;
        SceneObject* root = scene.Instantiate(*t);
        // Walks the whole tree with an explicit stack, since children carry components too.
        // Components added after this walk, such as the probe, stay enabled.
        std::vector<SceneObject*> open{root};
        while (!open.empty()) {
            SceneObject* o = open.back();
            open.pop_back();
            for (const auto& c : o->Components())
                if (!dynamic_cast<Collider*>(c.get()) && !dynamic_cast<KinematicBody*>(c.get())) c->SetEnabled(false);
            for (SceneObject* child : o->Children()) open.push_back(child);
        }
        return root;
    }

    // A level's floor: a solid box on the ground's layer, its top 0.1 m above the origin.
    SceneObject* Floor() {
        SceneObject* o = scene.CreateObject("Ground");
        o->SetLayer(Layers::GROUND_ID);
        // The box is 1 m high, so its centre at -0.4 puts the top at 0.1 and the bottom at -0.9.
        // The origin, where the templates are placed, therefore lies inside the floor and not just
        // on its surface.
        o->SetPosition(Vec3(0.0f, -0.4f, 0.0f));
        o->AddComponent<BoxCollider>()->SetSize(Vec3(20.0f, 1.0f, 20.0f));
        return o;
    }

    // The order matters: the loader is built from the registry, so the registry must be declared
    // first, and it then also outlives the loader.
    TypeRegistry registry;
    DataLoader loader;
    Scene scene;
};

// The layers data names, as (name, number).
std::vector<std::pair<std::string, int>> NamedLayers(const TypeRegistry& registry) {
    std::vector<std::pair<std::string, int>> out;
    // An unregistered enum leaves the list empty, which the comparison with the expected layers
    // then reports.
    if (const EnumInfo* info = registry.FindEnum(typeid(Layer)))
        for (const auto& [name, number] : info->values) out.emplace_back(name, static_cast<int>(number));
    return out;
}

// Checks the matrix in both directions: a listed pair must not meet, and a pair that is not listed
// must. Ruling out one pair too many fails just as leaving one in does.
TEST_F(LayerMatrixTest, TheShippedRulesRuleOutExactlyThePairsNoTriggerReads) {
    ASSERT_TRUE(Load("physics.json"));
    // The rules are read from the scene's physics, so the template has to be instantiated and not
    // merely loaded.
    scene.Instantiate(*Load("physics.json"));
    const LayerMatrix& matrix = scene.GetPhysics().Layers();

    // Each pair no handler reads, and the triggers it would cost a step.
    const std::vector<std::pair<std::pair<std::string, std::string>, const char*>> ruledOut = {
        {{"Default", "Ground"}, "shots, barrels' areas and the finish over the floor"},
        {{"Ground", "Ground"}, "the floor against itself"},
        {{"Ground", "Enemy"}, "every enemy's reach on the floor"},
        {{"Ground", "Site"}, "the turret sites on the floor"},
        {{"Enemy", "Enemy"}, "an enemy reacts only to the soldier"},
        {{"Default", "Site"}, "a site reacts only to the soldier's layer"},
        {{"Site", "Site"}, "a site reacts only to the soldier's layer"},
        {{"Enemy", "Site"}, "a site reacts only to the soldier's layer"},
        {{"Default", "Scenery"}, "shots, barrels' areas and the finish by the walls"},
        {{"Ground", "Scenery"}, "the floor under the walls"},
        {{"Scenery", "Scenery"}, "the walls against each other"},
        {{"Scenery", "Enemy"}, "every enemy's reach along the walls"},
        {{"Scenery", "Site"}, "the turret sites by their own turrets"},
    };
    const auto layers = NamedLayers(registry);
    // Pins names, numbers and order. A new layer fails here first, so its pairs have to be decided
    // before the table can be right again.
    ASSERT_EQ(layers, (std::vector<std::pair<std::string, int>>{
                          {"Default", 0}, {"Ground", 8}, {"Character", 9}, {"Scenery", 10}, {"Enemy", 11}, {"Site", 12}}));
    // Six layers give 36 ordered pairs, which are 21 different ones: 13 ruled out and 8 that meet.
    // Asking for both orders also shows that the matrix answers the same either way round.
    for (const auto& first : layers)
        for (const auto& second : layers) {
            const std::string& a = first.first;
            const std::string& b = second.first;
            // The table holds each pair once, so it is matched in either order.
            const auto listed = std::find_if(ruledOut.begin(), ruledOut.end(), [&](const auto& r) {
                return (r.first.first == a && r.first.second == b) || (r.first.first == b && r.first.second == a);
            });
            SCOPED_TRACE(a + " with " + b + (listed != ruledOut.end() ? std::string(": ") + listed->second : ""));
            EXPECT_EQ(matrix.Meets(first.second, second.second), listed == ruledOut.end());
        }
}

TEST_F(LayerMatrixTest, EveryLevelHasItsFloorOnTheGroundLayerAndTheSoldierStandsOnIt) {
    // Goes through the directory itself, so a level added there is checked without a list to
    // update.
    for (const auto& entry : fs::directory_iterator(fs::path(DATA_DIR) / "levels")) {
        const std::string file = "levels/" + entry.path().filename().string();
        SCOPED_TRACE(file);
        // Each level gets its own scene, so no floor or soldier from another level can affect the
        // result. The layer rules must then be instantiated again for each.
        Scene level;
        level.Instantiate(*Load("physics.json"));
        const TemplateRef t = Load(file);
        ASSERT_TRUE(t);
        SceneObject* root = level.Instantiate(*t);
        const SceneObject* floor = root->Find("Ground");
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->Layer(), Layers::GROUND_ID);
        const auto* box = floor->GetComponent<BoxCollider>();
        // A trigger would not hold the soldier up, so the floor's box must be solid.
        ASSERT_TRUE(box && !box->IsTrigger());
        // The floor is the only thing on its layer, and the soldier's ground probe finds it.
        std::vector<const SceneObject*> open{root};
        while (!open.empty()) {
            const SceneObject* o = open.back();
            open.pop_back();
            // Anything else put on this layer would lose its pairs with shots, enemies and sites,
            // which the matrix rules out for the ground.
            if (o != floor) {
                EXPECT_NE(o->Layer(), Layers::GROUND_ID) << o->Name();
            }
            for (const SceneObject* child : o->Children()) open.push_back(child);
        }
        const SceneObject* soldier = root->Find("Soldier");
        const auto* character = soldier ? soldier->GetComponent<Gameplay::Character>() : nullptr;
        ASSERT_NE(character, nullptr);
        // Here the level runs with its behaviours enabled, and a single step must be enough for
        // the soldier to find the floor.
        level.Tick(STEP);
        EXPECT_TRUE(character->IsGrounded());
    }
}

// Puts both objects of a case at the origin, so that their layers decide whether a pair forms. The
// cases that expect a pair support the others: the same bullet that misses the floor is seen to
// hit an enemy.
TEST_F(LayerMatrixTest, EveryPairAHandlerReadsFormsAndNoTriggerPairsWithTheFloor) {
    scene.Instantiate(*Load("physics.json"));
    struct Case {
        const char* what;
        const char* trigger;  // the template whose trigger the handler is on
        const char* other;    // the template that comes in, or null for the floor (a barrier is scenery)
        bool pairs;
    };
    const Case cases[] = {
        {"an enemy's reach finds the soldier", "enemies/enemy.json", "soldier/soldier.json", true},
        {"a runner's reach finds the soldier", "enemies/runner.json", "soldier/soldier.json", true},
        {"a bullet hits an enemy", "shots/bullet.json", "enemies/enemy.json", true},
        {"a turret's bullet hits a brute", "shots/turret_bullet.json", "enemies/brute.json", true},
        {"a shell hits an enemy", "shots/projectile.json", "enemies/enemy.json", true},
        {"a bullet hits a barrel", "shots/bullet.json", "props/barrel.json", true},
        {"a shell hits a barrel", "shots/projectile.json", "props/barrel.json", true},
        {"a barrel counts an enemy round it", "props/barrel.json", "enemies/enemy.json", true},
        {"a site finds the soldier", "props/turret_site.json", "soldier/soldier.json", true},
        {"the finish finds the soldier", "props/finish.json", "soldier/soldier.json", true},
        {"an enemy's reach does not meet another enemy", "enemies/enemy.json", "enemies/runner.json", false},
        {"a site does not meet an enemy", "props/turret_site.json", "enemies/enemy.json", false},
        {"an enemy's reach does not meet the floor", "enemies/enemy.json", nullptr, false},
        {"a bullet does not meet the floor", "shots/bullet.json", nullptr, false},
        {"a shell does not meet the floor", "shots/projectile.json", nullptr, false},
        {"a barrel's area does not meet the floor", "props/barrel.json", nullptr, false},
        {"a site does not meet the floor", "props/turret_site.json", nullptr, false},
        {"the finish does not meet the floor", "props/finish.json", nullptr, false},
        {"an enemy's reach does not meet a barrier", "enemies/enemy.json", "props/barrier.json", false},
        {"a bullet does not meet a barrier", "shots/bullet.json", "props/barrier.json", false},
        {"a shell does not meet a barrier", "shots/projectile.json", "props/barrier.json", false},
        {"a barrel's area does not meet a barrier", "props/barrel.json", "props/barrier.json", false},
        {"a site does not meet a barrier", "props/turret_site.json", "props/barrier.json", false},
        {"the finish does not meet a barrier", "props/finish.json", "props/barrier.json", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* trigger = Colliders(c.trigger);
        // A null name stands for the floor, which is built in code and not loaded from a template.
        SceneObject* other = c.other ? Colliders(c.other) : Floor();
        ASSERT_TRUE(trigger && other);
        // Added after the other behaviours were switched off, so it still receives the trigger's
        // calls. It goes with the trigger, so every case starts with an empty list.
        auto* probe = trigger->AddComponent<PairProbe>();
        scene.Tick(STEP);
        EXPECT_EQ(probe->Saw(*other), c.pairs);
        scene.Destroy(trigger);
        scene.Destroy(other);
        // All cases share the origin, so this step comes between the removal of one pair and the
        // arrival of the next.
        scene.Tick(STEP);
    }
}

TEST_F(LayerMatrixTest, TheSoldierStandsOnTheFloorAndIsStoppedByItAndByTheScenery) {
    scene.Instantiate(*Load("physics.json"));
    Floor();
    SceneObject* soldier = Colliders("soldier/soldier.json");
    ASSERT_TRUE(soldier);
    // He starts 0.4 m above the floor's top at 0.1.
    soldier->SetPosition(Vec3(0.0f, 0.5f, 0.0f));
    auto* controller = soldier->GetComponent<CharacterController>();
    ASSERT_NE(controller, nullptr);
    scene.Tick(STEP);
    // Unhindered, this would take him to -1.5, below the bottom of the box at -0.9, so ending near
    // 0.1 shows that the floor stopped him.
    controller->Move(Vec3(0.0f, -2.0f, 0.0f));
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_NEAR(soldier->Position().y, 0.1f, 0.05f);  // on the floor's top, not through it
    // Scenery stops him too: a barrier 8 m wide, 0.5 m thick, across his way 2 m ahead.
    SceneObject* barrier = Colliders("props/barrier.json");
    ASSERT_TRUE(barrier);
    barrier->SetPosition(Vec3(0.0f, 1.1f, 2.0f));
    scene.Tick(STEP);
    // Unhindered, he would end at z = 4, well past the barrier.
    controller->Move(Vec3(0.0f, 0.0f, 4.0f));
    // The barrier's centre is at z = 2 and half its thickness is 0.25, so its near face is at 1.75
    // and he must stop short of that.
    EXPECT_LT(soldier->Position().z, 1.75f);
}

}  // namespace
