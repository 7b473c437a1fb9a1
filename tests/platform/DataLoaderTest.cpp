/*
 * Loads small JSON fixtures through the data loader and checks either the objects that come out or
 * the faults that are reported. The component and record types declared here describe their JSON
 * fields and limits, and the fixture's SetUp registers them, with an enum and some layers, before
 * a test reads anything. A test writes its files into a data folder of its own, then calls
 * DataLoader, DataLoading::ReadJson or RunDataCheck on them. Loads meant to succeed go into the
 * fixture's scene, or into copies instantiated from a template; the tables of refused files use a
 * new Scene for each case, so that an object count belongs to one load. Many expectations compare
 * exact message text, so rewording a fault, renaming a field or adding a layer shows up here.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Collider.h"
#include "platform/DataCheck.h"
#include "platform/DataLimits.h"
#include "platform/DataLoader.h"
#include "platform/DataReader.h"
#include "platform/Material.h"
#include "platform/PlatformTypes.h"
#include "platform/Scene.h"

using namespace Platform;
namespace fs = std::filesystem;

namespace {

// The names used in JSON come from the AddEnum call in SetUp, not from the enumerators. A new
// value needs an entry there as well, and it changes the message that lists "Calm, Angry".
enum class Mood { Calm, Angry };

// A record with a template and a few numbers, like a turret type's options.
struct Option {
    // Palette builds its options by position, as in Option{nullptr, 5, 2.0f}, so model, price and
    // range have to stay in this order.
    TemplateRef model;
    int price = 0;
    float range = 1.0f;
    static void Describe(TypeBuilder<Option>& t) {
        t.Field("model", &Option::model);
        t.Field("price", &Option::price);
        t.Field("range", &Option::range);
        // The path given to Fail is relative to the record, and the loader puts the record's own
        // place in front of it. A price of -5 in the second option of a scene's first component is
        // reported at /objects/0/components/0/options/1/price.
        t.Limit([](const Option& o, DataIssues& issues) {
            if (o.price < 0) issues.Fail("/price", "expected a price of 0 or more");
        });
    }
};

// Holds one field of every kind, and notes what it saw when it woke.
class Probe : public Component {
public:
    bool flag = false;
    // Copies whose file leaves count out are expected to hold this 0, also after another copy's
    // count was changed to 42.
    int count = 0;
    // Starts above 0 because the limit in Describe refuses 0 and less, and many fixtures leave
    // speed out. A default of 0 would break the limit in files that are meant to load.
    float speed = 1.0f;
    std::string label;
    Vec2 offset{0.0f};
    Vec3 aim{0.0f};
    Color tint;
    Mood mood = Mood::Calm;
    Ref<SceneObject> target;
    // Can be written as an object path, which picks the first Probe on that object, or as
    // {"object": ..., "type": ...}, where a type that is not a Probe is refused.
    Ref<Probe> peer;
    // Refers to the base class: a path to an object that holds a SphereCollider satisfies it, and
    // the fault for an object without one speaks of a missing Collider.
    Ref<Collider> shape;
    // Names another file without placing it. The field holds the parsed template, and objects come
    // from it when Instantiate is called, which is why a file may name itself here but not under
    // "template".
    TemplateRef spawn;
    std::vector<int> numbers;
    // A null in the JSON list keeps its place as an empty reference, so later entries do not move
    // up.
    std::vector<Ref<SceneObject>> targets;
    std::vector<Option> options;

    // Differs from the default count of 0, so a Probe whose Awake never ran can be told from one
    // that woke before its fields were written.
    int countAtAwake = -1;
    bool targetAtAwake = false;

    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("flag", &Probe::flag);
        t.Field("count", &Probe::count);
        t.Field("speed", &Probe::speed);
        t.Field("label", &Probe::label);
        t.Field("offset", &Probe::offset);
        t.Field("aim", &Probe::aim);
        t.Field("tint", &Probe::tint);
        t.Field("mood", &Probe::mood);
        t.Field("target", &Probe::target);
        t.Field("peer", &Probe::peer);
        t.Field("shape", &Probe::shape);
        t.Field("spawn", &Probe::spawn);
        t.Field("numbers", &Probe::numbers);
        t.Field("targets", &Probe::targets);
        t.Field("options", &Probe::options);
        t.Limit([](const Probe& p, DataIssues& issues) {
            // Zero is refused as well as negative values. When an override wrote the bad speed,
            // the fault names the override and not the template's component.
            if (p.speed <= 0.0f) issues.Fail("/speed", "expected a speed above 0");
            // Exactly one option is refused, while none, two or more pass. Probe fixtures that are
            // meant to load therefore write either no options or two of them.
            if (p.options.size() == 1) issues.Fail("/options", "expected at least two options");
        });
    }

protected:
    // Takes a snapshot at wake time. Comparing it later with the authored values shows that fields
    // and references were set before Awake, which the finished fields alone could not show.
    void Awake() override {
        countAtAwake = count;
        targetAtAwake = static_cast<bool>(target);
    }
};

// A second component type, used where a reference meets the wrong type or a template lacks a
// Probe. Its one field is spelled out in an expected message ("its fields are id"), so another
// field here changes that text.
class Marker : public Component {
public:
    int id = 0;
    static void Describe(TypeBuilder<Marker>& t) { t.Field("id", &Marker::id); }
};

// Lists and a record with values of their own before any file writes them.
class Palette : public Component {
public:
    // The file for "Some" writes no colours, so this blue of 0.3 has to survive the load; the file
    // for "Whole" replaces the colour with pure blue.
    Material look{Color{0.1f, 0.2f, 0.3f, 1.0f}};
    // Longer than what the fixtures write (one number, or none), so a list that was only partly
    // overwritten would still show 8 and 9.
    std::vector<int> numbers{7, 8, 9};
    // The ranges 2 and 3 differ from Option's default of 1. That tells an element kept from this
    // list from one built anew when the file writes a price and no range.
    std::vector<Option> options{Option{nullptr, 5, 2.0f}, Option{nullptr, 6, 3.0f}};
    // Shorter than the authored list of two, so the load has to replace this entry and also add
    // one.
    std::vector<MaterialColor> swatches{MaterialColor{"_Old", Color{}}};

    // Sets no limit on options, unlike Probe, so the palettes can be written with a single option.
    static void Describe(TypeBuilder<Palette>& t) {
        t.Field("look", &Palette::look);
        t.Field("numbers", &Palette::numbers);
        t.Field("options", &Palette::options);
        t.Field("swatches", &Palette::swatches);
    }
};

// GoogleTest builds a new fixture object for each test, so the registry, the scene and the folder
// start out empty every time and no template or object passes from one test to the next.
class DataLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Brings in the types the fixtures use but do not declare here, such as SphereCollider and
        // PhysicsSettings.
        RegisterPlatformTypes(registry);
        registry.AddComponent<Probe>("Probe");
        registry.AddComponent<Marker>("Marker");
        registry.AddComponent<Palette>("Palette");
        registry.AddRecord<Option>("Option");
        registry.AddEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}});
        // The layer messages list these three with their numbers after Default (0), for example
        // "Lamps (4)". Adding, renaming or renumbering a layer changes the exact text that several
        // tests expect.
        registry.AddLayer("Lamps", 4);
        registry.AddLayer("Player", 9);
        registry.AddLayer("Crowd", 11);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id go into the folder name, so tests that run at the
        // same time in separate processes do not write into each other's files.
        base = fs::temp_directory_path() /
               ("data_loader_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        // A run that ended before TearDown may have left a folder of the same name, if the system
        // gave out that process id again.
        fs::remove_all(base);
        fs::create_directories(base / "data");
        // The canonical form has the symbolic links of the temporary folder resolved, so that the
        // names built from it match those in the faults. It has to come after create_directories,
        // because canonical throws for a path that does not exist.
        data = fs::canonical(base / "data");
    }
    // Takes away everything under base, including files a test put beside data/. remove_all
    // deletes a symbolic link itself and does not follow it, so the link from data/ back to base
    // does no harm.
    void TearDown() override { fs::remove_all(base); }

    // Writes a fixture file under data/ and returns its full path.
    fs::path Write(const std::string& relative, const std::string& text) {
        // Needs a relative path: joining an absolute one with operator/ would drop the data folder
        // and write to the absolute place.
        const fs::path p = data / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before a loader opens the file. Writing to a path again replaces the earlier content,
        // which the check-data test uses for enemy.json.
        std::ofstream(p) << text;
        return p;
    }
    // Gives the path with forward slashes, the form in which faults and ObjectTemplate::Source
    // name a file.
    std::string Name(const std::string& relative) const { return (data / relative).generic_string(); }

    TypeRegistry registry;
    fs::path base;
    fs::path data;
    // Declared after the registry and so destroyed before it.
    Scene scene;
};

// Joins the faults into text for failure messages, one per line, so a failed expectation shows
// what the loader said.
std::string Lines(const std::vector<DataFault>& faults) {
    std::string out;
    for (const DataFault& f : faults) out += f.Line() + "\n";
    return out;
}

// --- round trips ---

TEST_F(DataLoaderTest, SceneFieldsOfEveryKindComeThrough) {
    Write("shots/bolt.json", R"({"name": "Bolt"})");
    // The references point forward on purpose: the Probe on Game names Game/Muzzle and Other, both
    // of which appear later in the file. They can be resolved only once the whole tree exists. The
    // Probe also writes its peer as an object with a type, and its shape as a plain path.
    const fs::path file = Write("scene.json", R"({"objects": [
      {"name": "Game", "tag": "Player", "layer": "Player", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
       "components": [
         {"type": "Probe", "flag": true, "count": 7, "speed": 2.5, "label": "hello", "offset": [0.5, 1],
          "aim": [1, 0, -1], "tint": "#ff000080", "mood": "Angry",
          "target": "Game/Muzzle", "peer": {"object": "Other", "type": "Probe"}, "shape": "Game/Muzzle",
          "spawn": "shots/bolt.json", "numbers": [1, 2, 3], "targets": ["Other", "Game/Muzzle", null],
          "options": [{"model": "shots/bolt.json", "price": 10, "range": 4}, {"price": 20}]}],
       "children": [{"name": "Muzzle", "active": false,
                     "components": [{"type": "SphereCollider", "radius": 0.25, "isTrigger": true, "center": [0, 1, 0]}]}]},
      {"name": "Other", "components": [{"type": "Marker", "id": 3}, {"type": "Probe", "tint": [0, 0.5, 1], "enabled": false}]}
    ]})");

    const auto faults = DataLoader::LoadScene(file, scene, registry);
    // Stops the test here if the load failed, because the lines below follow pointers to objects
    // that would then be missing.
    ASSERT_TRUE(faults.empty()) << Lines(faults);

    SceneObject* game = scene.Find("Game");
    SceneObject* muzzle = scene.Find("Game/Muzzle");
    SceneObject* other = scene.Find("Other");
    ASSERT_TRUE(game && muzzle && other);
    EXPECT_EQ(game->Tag(), "Player");
    // The file gives the layer by name; SetUp registered "Player" as 9.
    EXPECT_EQ(game->Layer(), 9);
    EXPECT_FLOAT_EQ(game->LocalPosition().z, 3.0f);
    EXPECT_NEAR(game->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(game->LocalScale().x, 2.0f);
    EXPECT_FALSE(muzzle->ActiveSelf());

    const Probe* p = game->GetComponent<Probe>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->label, "hello");
    EXPECT_FLOAT_EQ(p->offset.y, 1.0f);
    EXPECT_FLOAT_EQ(p->aim.z, -1.0f);
    // The colour #ff000080 holds two hex digits per channel: ff is 255, giving red 1, and the last
    // pair 80 is 128, giving an alpha of 128 / 255, about 0.502.
    EXPECT_FLOAT_EQ(p->tint.r, 1.0f);
    EXPECT_FLOAT_EQ(p->tint.g, 0.0f);
    EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(p->mood, Mood::Angry);
    EXPECT_EQ(p->target.Get(), muzzle);
    EXPECT_EQ(p->peer.Get(), other->GetComponent<Probe>());
    EXPECT_EQ(p->shape.Get(), muzzle->GetComponent<SphereCollider>());
    ASSERT_TRUE(p->spawn);
    EXPECT_EQ(p->numbers, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->targets.size(), 3u);
    EXPECT_EQ(p->targets[0].Get(), other);
    EXPECT_EQ(p->targets[1].Get(), muzzle);
    EXPECT_FALSE(p->targets[2]);
    ASSERT_EQ(p->options.size(), 2u);
    EXPECT_EQ(p->options[0].model, p->spawn);  // one parsed template, however often it is named
    EXPECT_EQ(p->options[0].price, 10);
    EXPECT_FLOAT_EQ(p->options[0].range, 4.0f);
    EXPECT_FALSE(p->options[1].model);
    EXPECT_EQ(p->options[1].price, 20);

    // Awake ran after the whole tree and its references were set.
    EXPECT_EQ(p->countAtAwake, 7);
    EXPECT_TRUE(p->targetAtAwake);

    const auto* sphere = muzzle->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.25f);
    EXPECT_TRUE(sphere->IsTrigger());
    EXPECT_FLOAT_EQ(sphere->Center().y, 1.0f);
    EXPECT_EQ(other->GetComponent<Marker>()->id, 3);
    // A component switched off in the file is still built, with its other fields written, and is
    // still found by GetComponent.
    EXPECT_FALSE(other->GetComponent<Probe>()->Enabled());
    EXPECT_FLOAT_EQ(other->GetComponent<Probe>()->tint.b, 1.0f);
    // The file gives three channels, [0, 0.5, 1], and alpha comes out as 1.
    EXPECT_FLOAT_EQ(other->GetComponent<Probe>()->tint.a, 1.0f);
}

// Paths inside a template start at the name of its root. Each copy has to resolve them to its own
// objects, also when two copies with the same names stand in one scene.
TEST_F(DataLoaderTest, TemplateCopiesAreIndependentAndPointAtThemselves) {
    const fs::path file = Write("enemy.json", R"({"name": "Enemy", "components": [
        {"type": "Probe", "target": "Enemy/Muzzle", "peer": "Enemy", "targets": ["Enemy", "Enemy/Muzzle/Tip"]}],
      "children": [{"name": "Muzzle", "position": [0, 1, 0], "children": [{"name": "Tip"}]}]})");
    std::vector<DataFault> faults;
    DataLoader loader(registry);
    const TemplateRef enemy = loader.LoadTemplate(file, faults);
    ASSERT_TRUE(enemy) << Lines(faults);
    // A template being returned is checked apart from the fault list, since LoadTemplate reports
    // through both.
    ASSERT_TRUE(faults.empty()) << Lines(faults);

    SceneObject* holder = scene.CreateObject("Spawner");
    SceneObject* a = scene.Instantiate(*enemy, holder);
    SceneObject* b = scene.Instantiate(*enemy, Vec3(5, 0, 0), Math::Identity());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->Parent(), holder);
    EXPECT_EQ(b->Parent(), nullptr);
    EXPECT_FLOAT_EQ(b->Position().x, 5.0f);

    for (SceneObject* copy : {a, b}) {
        const Probe* p = copy->GetComponent<Probe>();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->target.Get(), copy->Find("Muzzle"));
        // The peer is written as "Enemy", the root itself, so the first Probe found there is the
        // component that holds the reference.
        EXPECT_EQ(p->peer.Get(), p);
        ASSERT_EQ(p->targets.size(), 2u);
        EXPECT_EQ(p->targets[0].Get(), copy);
        EXPECT_EQ(p->targets[1].Get(), copy->Find("Muzzle/Tip"));
        EXPECT_TRUE(p->targetAtAwake);
    }
    // Changing or destroying one copy leaves the other as it was.
    a->GetComponent<Probe>()->count = 42;
    scene.Destroy(a);
    scene.Tick(0.02f);
    EXPECT_EQ(b->GetComponent<Probe>()->count, 0);
    EXPECT_TRUE(b->GetComponent<Probe>()->target);
    // The third copy is made after the first one's count was set to 42. Finding 0 here shows that
    // the change stayed in that copy and did not reach the template.
    EXPECT_EQ(scene.Instantiate(*enemy)->GetComponent<Probe>()->count, 0);
}

// A list or record is written over the component's own value as authored, whether the loader
// built it once beforehand (nothing in it depends on where it is built) or writes it part by
// part: a record keeps what the file leaves out, also in the elements a list keeps, a list takes
// the authored length, and every copy owns its values.
TEST_F(DataLoaderTest, ListsAndRecordsAreWrittenAsAuthoredIntoEveryCopy) {
    // "Some" writes parts: one float of the material, and an option with a price alone. "Whole"
    // writes the full content: colours and an empty float list, an empty number list, and an
    // option with each of its fields. Between them they cover values kept from the component and
    // values replaced.
    const fs::path file = Write("palettes.json", R"({"name": "Palettes", "children": [
      {"name": "Some", "components": [{"type": "Palette", "look": {"floats": [{"name": "_Outline", "value": 2}]},
                                       "numbers": [1], "options": [{"price": 1}],
                                       "swatches": [{"name": "_A", "value": "#ff0000"}, {"name": "_B", "value": "#00ff00"}]}]},
      {"name": "Whole", "components": [{"type": "Palette",
         "look": {"colors": [{"name": "_Color", "value": "#0000ff"}], "floats": []},
         "numbers": [], "options": [{"model": null, "price": 4, "range": 9}]}]}]})");
    std::vector<DataFault> faults;
    DataLoader loader(registry);
    const TemplateRef palettes = loader.LoadTemplate(file, faults);
    ASSERT_TRUE(palettes && faults.empty()) << Lines(faults);

    SceneObject* first = scene.Instantiate(*palettes);
    ASSERT_TRUE(first);
    // Changing the first copy's values leaves every later copy as authored.
    Palette* changed = first->Find("Some")->GetComponent<Palette>();
    // The changes are made before the later copies exist. If a copy shared its lists or its
    // material with the template, the next copies would show the extra 5, "_Changed" or 7.
    changed->numbers.push_back(5);
    changed->swatches.front().name = "_Changed";
    changed->look.SetFloat("_Outline", 7.0f);
    for (SceneObject* copy : {scene.Instantiate(*palettes), scene.Instantiate(*palettes)}) {
        ASSERT_TRUE(copy);
        const Palette* some = copy->Find("Some")->GetComponent<Palette>();
        const Palette* whole = copy->Find("Whole")->GetComponent<Palette>();
        ASSERT_TRUE(some && whole);
        EXPECT_TRUE(some->look.HasColor("_Color"));  // the component's own, left as it was
        EXPECT_FLOAT_EQ(some->look.MainColor().b, 0.3f);
        EXPECT_FLOAT_EQ(some->look.GetFloat("_Outline"), 2.0f);
        EXPECT_EQ(some->numbers, std::vector<int>{1});
        // Palette starts with two options. The authored list of one drops the second and writes
        // price 1 over the first, whose price was 5, leaving its range at 2.
        ASSERT_EQ(some->options.size(), 1u);
        EXPECT_EQ(some->options[0].price, 1);
        EXPECT_FLOAT_EQ(some->options[0].range, 2.0f);  // the kept element's own
        // The one swatch of the component, "_Old", is overwritten by "_A", and "_B" is added
        // behind it.
        ASSERT_EQ(some->swatches.size(), 2u);
        EXPECT_EQ(some->swatches[0].name, "_A");
        EXPECT_FLOAT_EQ(some->swatches[1].value.g, 1.0f);

        EXPECT_FLOAT_EQ(whole->look.MainColor().b, 1.0f);
        // The component's own red was 0.1, so 0 shows that the authored colour took its place
        // rather than being added beside it.
        EXPECT_FLOAT_EQ(whole->look.MainColor().r, 0.0f);
        EXPECT_TRUE(whole->look.Floats().empty());
        EXPECT_TRUE(whole->numbers.empty());
        ASSERT_EQ(whole->options.size(), 1u);
        EXPECT_FLOAT_EQ(whole->options[0].range, 9.0f);
    }
}

TEST_F(DataLoaderTest, PlacedTemplateTakesOverridesAndAdditions) {
    // The Head refers to the root by the name it has in this file, "Turret". The site places the
    // turret as "Gun", and the reference still has to reach that object.
    Write("turret.json", R"({"name": "Turret", "components": [{"type": "Probe", "count": 1, "speed": 3}],
      "children": [{"name": "Head", "components": [{"type": "Probe", "target": "Turret", "label": "head"}],
                    "children": [{"name": "Light"}]}]})");
    Write("site.json", R"({"name": "Site", "children": [
      {"template": "turret.json", "name": "Gun", "overrides": [{"object": "Head", "type": "Probe", "label": "site"}]}]})");
    // The site is placed twice with different changes, so an override that leaked into the shared
    // template would show in the other copy. Override paths start below the placed object
    // ("Gun/Head"), while references start at the top of the scene ("Level/B/Gun/Head").
    const fs::path file = Write("scene.json", R"({"objects": [
      {"name": "Level", "components": [{"type": "Probe", "targets": ["Level/A/Gun/Head/Light", "Level/B/Extra"],
                                         "peer": "Level/B/Gun/Head"}],
       "children": [
         {"template": "site.json", "name": "A", "position": [1, 0, 0]},
         {"template": "site.json", "name": "B", "active": false, "tag": "Finish",
          "overrides": [{"object": "Gun", "type": "Probe", "count": 5},
                        {"object": "Gun/Head", "type": "Probe", "label": "scene", "target": "Level"},
                        {"object": "Gun/Head/Light", "active": false, "layer": 4}],
          "components": [{"type": "Marker", "id": 9}],
          "children": [{"name": "Extra"}]}]}]})");

    const auto faults = DataLoader::LoadScene(file, scene, registry);
    ASSERT_TRUE(faults.empty()) << Lines(faults);
    SceneObject* level = scene.Find("Level");
    SceneObject* a = scene.Find("Level/A");
    SceneObject* b = scene.Find("Level/B");
    ASSERT_TRUE(level && a && b);

    EXPECT_FLOAT_EQ(a->LocalPosition().x, 1.0f);
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(b->Tag(), "Finish");
    EXPECT_EQ(b->GetComponent<Marker>()->id, 9);
    ASSERT_TRUE(b->Find("Extra"));

    // The site's own override, then the scene's, each on its own copy.
    EXPECT_EQ(a->Find("Gun")->GetComponent<Probe>()->count, 1);
    EXPECT_EQ(b->Find("Gun")->GetComponent<Probe>()->count, 5);
    // The override wrote count alone, so speed keeps the 3 from turret.json.
    EXPECT_FLOAT_EQ(b->Find("Gun")->GetComponent<Probe>()->speed, 3.0f);
    EXPECT_EQ(a->Find("Gun/Head")->GetComponent<Probe>()->label, "site");
    // Two overrides write this label in turn: the site sets "site", then the scene that places the
    // site sets "scene". The outer file wins because it is applied last.
    EXPECT_EQ(b->Find("Gun/Head")->GetComponent<Probe>()->label, "scene");
    EXPECT_EQ(a->Find("Gun/Head")->GetComponent<Probe>()->target.Get(), a->Find("Gun"));
    // A reference written in an override is resolved with the names of the file that holds the
    // override, so "Level" is found although neither template has such an object.
    EXPECT_EQ(b->Find("Gun/Head")->GetComponent<Probe>()->target.Get(), level);
    EXPECT_FALSE(b->Find("Gun/Head/Light")->ActiveSelf());
    // Written as the number 4 in the file. A layer number is accepted when a layer is registered
    // under it, here Lamps.
    EXPECT_EQ(b->Find("Gun/Head/Light")->Layer(), 4);
    EXPECT_TRUE(a->Find("Gun/Head/Light")->ActiveSelf());

    // References of the scene reach into the copies by the names the scene gave them.
    const Probe* p = level->GetComponent<Probe>();
    EXPECT_EQ(p->targets[0].Get(), a->Find("Gun/Head/Light"));
    EXPECT_EQ(p->targets[1].Get(), b->Find("Extra"));
    EXPECT_EQ(p->peer.Get(), b->Find("Gun/Head")->GetComponent<Probe>());
}

TEST_F(DataLoaderTest, TemplateMayBeAVariantOfAnother) {
    Write("runner.json", R"({"name": "Runner", "components": [{"type": "Probe", "speed": 2, "target": "Runner/Eye"}],
      "children": [{"name": "Eye"}]})");
    // The root itself names a template, so this file is the runner with changes. The override has
    // no "object" and therefore applies to the root. The added component and child refer to the
    // root by its new name, "Fast Runner".
    const fs::path file = Write("fast.json", R"({"template": "runner.json", "name": "Fast Runner",
      "overrides": [{"type": "Probe", "speed": 6}],
      "components": [{"type": "Probe", "peer": "Fast Runner", "target": "Fast Runner/Tail"}],
      "children": [{"name": "Tail"}]})");
    DataLoader loader(registry);
    std::vector<DataFault> faults;
    const TemplateRef fast = loader.LoadTemplate(file, faults);
    ASSERT_TRUE(fast && faults.empty()) << Lines(faults);
    for (int copy = 0; copy < 2; ++copy) {
        SceneObject* root = scene.Instantiate(*fast);
        ASSERT_TRUE(root);
        EXPECT_EQ(root->Name(), "Fast Runner");
        const auto probes = root->GetComponents<Probe>();
        // The template's own components come first and the added ones after them, so probes[0] is
        // the runner's and probes[1] the variant's.
        ASSERT_EQ(probes.size(), 2u);
        EXPECT_FLOAT_EQ(probes[0]->speed, 6.0f);
        // The reference was written as "Runner/Eye" in runner.json and holds although the root is
        // now called "Fast Runner".
        EXPECT_EQ(probes[0]->target.Get(), root->Find("Eye"));
        EXPECT_EQ(probes[1]->peer.Get(), probes[0]);  // the first Probe on the root: the runner's own
        EXPECT_EQ(probes[1]->target.Get(), root->Find("Tail"));
    }
}

TEST_F(DataLoaderTest, TemplateFieldIsInstantiatedLaterAndMayNameItself) {
    // Naming its own file in a template field is allowed, because nothing is built from it until
    // Instantiate is called. The same name under "template" would never finish expanding and is
    // refused as a template that includes itself.
    Write("shot.json", R"({"name": "Shot", "components": [{"type": "Probe", "spawn": "shot.json", "count": 2}]})");
    const fs::path file = Write("scene.json", R"({"objects": [{"name": "Gun", "components": [{"type": "Probe", "spawn": "shot.json"}]}]})");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    ASSERT_TRUE(faults.empty()) << Lines(faults);
    const TemplateRef shot = scene.Find("Gun")->GetComponent<Probe>()->spawn;
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Source(), Name("shot.json"));
    SceneObject* copy = scene.Instantiate(*shot);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetComponent<Probe>()->count, 2);
    // The copy holds the very template it was made from, not a second parse of the same file.
    EXPECT_EQ(copy->GetComponent<Probe>()->spawn, shot);
}

// A template that names itself is still freed once nobody holds it: it may not own itself.
TEST_F(DataLoaderTest, TemplateThatNamesItselfIsFreedWithItsLastHolder) {
    const fs::path file = Write("shot.json", R"({"name": "Shot", "components": [{"type": "Probe", "spawn": "shot.json"}]})");
    // A weak pointer sees whether the template is still alive without keeping it alive.
    std::weak_ptr<const ObjectTemplate> watch;
    {
        // Declared before the template reference, so it is destroyed after it. The copies in the
        // scene hold the template through their spawn fields and let go of it last.
        Scene s;
        TemplateRef shot;
        {
            std::vector<DataFault> faults;
            // The loader lives in an inner block so that it is gone before any copy is made.
            // Neither it nor what it keeps can then be what holds the template.
            DataLoader loader(registry);
            shot = loader.LoadTemplate(file, faults);
            ASSERT_TRUE(shot) << Lines(faults);
        }
        watch = shot;
        // With the loader gone, a copy still spawns copies of itself.
        SceneObject* first = s.Instantiate(*shot);
        const TemplateRef again = first->GetComponent<Probe>()->spawn;
        ASSERT_EQ(again, shot);
        SceneObject* second = s.Instantiate(*again);
        EXPECT_EQ(second->GetComponent<Probe>()->spawn, shot);
    }
    // By now the references in the block and the scene with both copies are gone. If the template
    // held a counted reference to itself through its spawn field, its count could not reach zero
    // and the pointer would not have expired.
    EXPECT_TRUE(watch.expired());
}

// --- refused files ---

struct BrokenCase {
    // Shown through SCOPED_TRACE when a case fails, since the loop's line number would be the same
    // for all of them.
    const char* what;
    std::map<std::string, std::string> files;  // under data/; "scene.json" is loaded
    std::string file;                           // where the fault is, under data/
    std::string jsonPath;
    std::string message;                        // a part of the message
};

// An object nested `depth` levels deep in children.
std::string Nested(int depth) {
    // Writes the opening parts, then as many closings, so a depth of 2 gives an object N holding
    // an object N whose list of children is empty. A depth of 0 gives a scene without objects.
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Appended to /objects/0, which is itself the first level, so a depth of 64 names the object on
// level 65, the first one past a limit of 64.
std::string ChildrenPath(int depth) {
    std::string path;
    for (int i = 0; i < depth; ++i) path += "/children/0";
    return path;
}

// The reader checks a file and builds its tree in one pass: the tree is the library's own parse
// of the text, a key written twice included (its first place, its last value), with the fault.
TEST_F(DataLoaderTest, TheReadTreeIsTheLibrarysParse) {
    // Pairs a text with the number of keys written twice in it. In the second text "k" is repeated
    // in the outer object and again inside its last value, so there are 2 faults, and the tree
    // keeps [2, {"k": 4}] under "k", still ahead of "j". The large integer in the first text is
    // the highest unsigned 64-bit value and has to come through exactly.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {R"({"a": 1, "b": [true, false, null, -3, 18446744073709551615, 2.5e-3, "x\u00e9\n"], "c": {"d": [[], {}]}})", 0},
        {R"([{"k": 1, "j": {"x": 1}, "k": [2, {"k": 3, "k": 4}]}, "s"])", 2},
        {R"("just a string")", 0},
        {R"({"": {"": [0]}})", 0},
    };
    for (const auto& [text, duplicates] : cases) {
        SCOPED_TRACE(text);
        std::vector<DataFault> faults;
        // The context holds a pointer to the fault list, so the list has to be declared first and
        // outlive the read.
        const DataLoading::FileContext ctx{"t.json", data, &faults};
        const std::optional<DataLoading::Json> read = DataLoading::ReadJson(Write("t.json", text), ctx);
        // A repeated key is reported as a fault, yet the reader still returns the tree, so the
        // rest of the file can be checked too.
        ASSERT_TRUE(read.has_value());
        // Comparing the dumped text also covers the order of keys and the way numbers are written,
        // not just equal values.
        EXPECT_EQ(read->dump(), DataLoading::Json::parse(text).dump());
        EXPECT_EQ(faults.size(), duplicates);
    }
}

TEST_F(DataLoaderTest, BrokenFilesAreRefusedWithFilePathAndReason) {
    // The path points at the spot to edit. An unknown field is reported at that field, a missing
    // "type" at the component that lacks it, and text that is not JSON at the file as a whole.
    // With templates, the fault belongs to the file that wrote the value: when a.json places
    // b.json and b.json places a.json, it is b.json that closes the circle and is named. The
    // messages are parts of the real text, so some leave out the suggestion at the end.
    const std::vector<BrokenCase> cases = {
        {"objects nested too deep", {{"scene.json", Nested(70)}}, "scene.json",
         "/objects/0" + ChildrenPath(64), "objects nested deeper than 64 levels"},
        {"not JSON", {{"scene.json", "{\"objects\": [\n  {\"name\": \"A\",}\n]}"}}, "scene.json", "",
         "not JSON: parse error at line 2, column"},
        {"key written twice", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "speed": 1, "speed": 2}]}]})"}},
         "scene.json", "/objects/0/components/0/speed", "written twice"},
        {"key written twice further in", {{"scene.json", R"({"objects": [{"name": "A"}, {"name": "B", "components": [{"type": "Probe"}, {"type": "Probe", "speed": [1, {"a": 1}], "speed": 2}]}]})"}},
         "scene.json", "/objects/1/components/1/speed", "written twice"},
        {"not a scene", {{"scene.json", R"([1, 2])"}}, "scene.json", "", "expected a scene"},
        {"unknown component type", {{"scene.json", R"({"objects": [{"components": [{"type": "Prob"}]}]})"}},
         "scene.json", "/objects/0/components/0/type", "unknown component type \"Prob\"; did you mean \"Probe\"?"},
        {"component without type", {{"scene.json", R"({"objects": [{"components": [{"count": 1}]}]})"}},
         "scene.json", "/objects/0/components/0", "a component needs a \"type\""},
        {"misspelled field", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "sped": 2}]}]})"}},
         "scene.json", "/objects/0/components/0/sped", "unknown field \"sped\" of Probe; did you mean \"speed\"?"},
        {"unknown field, nothing close", {{"scene.json", R"({"objects": [{"components": [{"type": "Marker", "zzzzzz": 2}]}]})"}},
         "scene.json", "/objects/0/components/0/zzzzzz", "its fields are id"},
        {"unknown object key", {{"scene.json", R"({"objects": [{"nmae": "A"}]})"}},
         "scene.json", "/objects/0/nmae", "unknown key \"nmae\"; did you mean \"name\"?"},
        {"string for a number", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "speed": "fast"}]}]})"}},
         "scene.json", "/objects/0/components/0/speed", "expected a number, got a string"},
        {"fraction for an integer", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "count": 2.5}]}]})"}},
         "scene.json", "/objects/0/components/0/count", "expected an integer, got a number (2.5)"},
        {"integer too large", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "count": 3000000000}]}]})"}},
         "scene.json", "/objects/0/components/0/count", "expected an integer from"},
        {"short vector", {{"scene.json", R"({"objects": [{"position": [1, 2]}]})"}},
         "scene.json", "/objects/0/position", "expected [x, y, z] (three numbers)"},
        {"layer no one named", {{"scene.json", R"({"objects": [{"layer": 32}]})"}},
         "scene.json", "/objects/0/layer",
         "unknown layer 32; the layers are Default (0), Lamps (4), Player (9), Crowd (11)"},
        {"misspelt layer", {{"scene.json", R"({"objects": [{"layer": "Playr"}]})"}},
         "scene.json", "/objects/0/layer", "unknown layer value \"Playr\"; did you mean \"Player\"?"},
        {"layer neither name nor number", {{"scene.json", R"({"objects": [{"layer": true}]})"}},
         "scene.json", "/objects/0/layer", "expected one of Default, Lamps, Player, Crowd (or its number)"},
        {"name with a slash", {{"scene.json", R"({"objects": [{"name": "A/B"}]})"}},
         "scene.json", "/objects/0/name", "cannot hold '/'"},
        {"colour channel above 1", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "tint": [1, 2, 0]}]}]})"}},
         "scene.json", "/objects/0/components/0/tint", "expected a colour"},
        {"bad hex colour", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "tint": "#12345g"}]}]})"}},
         "scene.json", "/objects/0/components/0/tint", "expected a colour"},
        {"unknown enum name", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "mood": "Angyr"}]}]})"}},
         "scene.json", "/objects/0/components/0/mood", "unknown Mood value \"Angyr\"; did you mean \"Angry\"?"},
        {"wrong type in a list", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "numbers": [1, "2"]}]}]})"}},
         "scene.json", "/objects/0/components/0/numbers/1", "expected an integer, got a string"},
        {"misspelled record field", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "options": [{"prize": 1}]}]}]})"}},
         "scene.json", "/objects/0/components/0/options/0/prize", "unknown field \"prize\" of Option; did you mean \"price\"?"},
        {"dangling reference", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/Muzle"}], "children": [{"name": "Muzzle"}]}]})"}},
         "scene.json", "/objects/0/components/0/target", "no object \"Muzle\" under \"A\" (reference \"A/Muzle\"); did you mean \"Muzzle\"?"},
        {"dangling reference in a list", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "targets": ["A", "B"]}]}]})"}},
         "scene.json", "/objects/0/components/0/targets/1", "no object \"B\" at the top of this file"},
        {"ambiguous reference", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "target": "A/X"}], "children": [{"name": "X"}, {"name": "X"}]}]})"}},
         "scene.json", "/objects/0/components/0/target", "\"A/X\" names 2 objects"},
        {"reference to an object without that component", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Marker"}, {"type": "Probe", "shape": "A"}]}]})"}},
         "scene.json", "/objects/0/components/1/shape", "\"A\" has no Collider component (it has Marker, Probe)"},
        {"reference of the wrong component type", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Marker"}, {"type": "Probe", "peer": {"object": "A", "type": "Marker"}}]}]})"}},
         "scene.json", "/objects/0/components/1/peer", "a Marker cannot stand for a Probe"},
        {"reference names an unknown type", {{"scene.json", R"({"objects": [{"name": "A", "components": [{"type": "Probe", "peer": {"object": "A", "type": "Prob"}}]}]})"}},
         "scene.json", "/objects/0/components/0/peer/type", "unknown component type \"Prob\"; did you mean \"Probe\"?"},
        {"missing template file", {{"scene.json", R"({"objects": [{"template": "enemies/none.json"}]})"}},
         "scene.json", "/objects/0/template", "template file \"enemies/none.json\" not found under data/"},
        {"missing template in a field", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "spawn": "none.json"}]}]})"}},
         "scene.json", "/objects/0/components/0/spawn", "template file \"none.json\" not found under data/"},
        {"template path leaves data/ by ..", {{"scene.json", R"({"objects": [{"template": "levels/../../secret.json"}]})"}},
         "scene.json", "/objects/0/template", "template path \"levels/../../secret.json\" leads out of data/"},
        {"template path is absolute", {{"scene.json", R"({"objects": [{"components": [{"type": "Probe", "spawn": "/etc/hostname"}]}]})"}},
         "scene.json", "/objects/0/components/0/spawn", "\"/etc/hostname\" is an absolute path"},
        {"template includes itself", {{"scene.json", R"({"objects": [{"template": "loop.json"}]})"},
                                      {"loop.json", R"({"name": "Loop", "children": [{"template": "loop.json"}]})"}},
         "loop.json", "/children/0/template", "template includes itself: loop.json -> loop.json"},
        {"templates include each other", {{"scene.json", R"({"objects": [{"template": "a.json"}]})"},
                                          {"a.json", R"({"name": "A", "children": [{"template": "b.json"}]})"},
                                          {"b.json", R"({"name": "B", "children": [{"template": "a.json"}]})"}},
         "b.json", "/children/0/template", "template includes itself: a.json -> b.json -> a.json"},
        {"fault inside a placed template", {{"scene.json", R"({"objects": [{"template": "t.json"}]})"},
                                            {"t.json", R"({"name": "T", "components": [{"type": "Probe", "mood": 3}]})"}},
         "t.json", "/components/0/mood", "expected one of Calm, Angry, got a number (3)"},
        {"override of an object the template lacks", {{"scene.json", R"({"objects": [{"template": "t.json", "overrides": [{"object": "Hed", "type": "Probe"}]}]})"},
                                                      {"t.json", R"({"name": "T", "children": [{"name": "Head"}]})"}},
         "scene.json", "/objects/0/overrides/0/object", "no object \"Hed\" in the copy (reference \"Hed\"); did you mean \"Head\"?"},
        {"override of a component the template lacks", {{"scene.json", R"({"objects": [{"template": "t.json", "overrides": [{"type": "Probe", "count": 1}]}]})"},
                                                        {"t.json", R"({"name": "T", "components": [{"type": "Marker"}]})"}},
         "scene.json", "/objects/0/overrides/0/type", "the copy's root has no Probe component in the template"},
        {"override field misspelled", {{"scene.json", R"({"objects": [{"template": "t.json", "overrides": [{"type": "Probe", "cont": 1}]}]})"},
                                       {"t.json", R"({"name": "T", "components": [{"type": "Probe"}]})"}},
         "scene.json", "/objects/0/overrides/0/cont", "did you mean \"count\"?"},
        {"overrides without a template", {{"scene.json", R"({"objects": [{"overrides": []}]})"}},
         "scene.json", "/objects/0/overrides", "belong to an object that names a \"template\""},
        {"a scene placed as a template", {{"scene.json", R"({"objects": [{"template": "other.json"}]})"},
                                          {"other.json", R"({"objects": []})"}},
         "other.json", "/objects", "a scene file cannot be placed as a template"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder between cases, so that a t.json or a.json of one case cannot satisfy
        // a template path of the next.
        fs::remove_all(data);
        fs::create_directories(data);
        for (const auto& [path, text] : c.files) Write(path, text);
        Scene fresh;
        const auto faults = DataLoader::LoadScene(data / "scene.json", fresh, registry);
        // Holds for each case, also where the fault lies in one component or in a placed template:
        // a scene is built whole or not at all.
        EXPECT_EQ(fresh.ObjectCount(), 0u) << "a refused scene builds nothing";
        // One fault has to match in file, path and part of the message. Others may be reported
        // beside it and do not fail the case.
        const bool found = std::any_of(faults.begin(), faults.end(), [&](const DataFault& f) {
            return f.file == Name(c.file) && f.jsonPath == c.jsonPath && f.message.find(c.message) != std::string::npos;
        });
        EXPECT_TRUE(found) << "expected " << Name(c.file) << ": " << c.jsonPath << ": ..." << c.message
                           << "...\ngot:\n" << Lines(faults);
    }
}

TEST_F(DataLoaderTest, EveryFaultOfAFileIsReported) {
    // Combines faults of different kinds with one unknown component type between them, to show
    // that reading goes on after each of them and into the next object.
    const fs::path file = Write("scene.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "sped": 1, "count": "x", "target": "Nowhere"}, {"type": "Nope"}]},
      {"layer": -1}]})");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    std::vector<std::string> paths;
    for (const DataFault& f : faults) paths.push_back(f.jsonPath);
    // The order is part of the check. The unresolved target stands last although it belongs to the
    // first component: references are looked up after the whole file was read, so the layer of the
    // second object is reported before it.
    EXPECT_EQ(paths, (std::vector<std::string>{"/objects/0/components/0/sped", "/objects/0/components/0/count",
                                               "/objects/0/components/1/type", "/objects/1/layer",
                                               "/objects/0/components/0/target"}))
        << Lines(faults);
}

TEST_F(DataLoaderTest, SymbolicLinkOutOfDataIsRefused) {
    // Lies in base, beside data/ and not under it, and is a valid template, so the refusal can
    // only come from where it lies.
    std::ofstream(base / "outside.json") << R"({"name": "Secret"})";
    fs::create_symlink(base / "outside.json", data / "link.json");
    // Links to the folder above data/. The path "up/outside.json" has no ".." in it, so its text
    // looks harmless; following the link shows that it leaves data/.
    fs::create_directory_symlink(base, data / "up");
    const fs::path file = Write("scene.json", R"({"objects": [{"template": "link.json"}, {"template": "up/outside.json"}]})");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    ASSERT_EQ(faults.size(), 2u) << Lines(faults);
    EXPECT_EQ(faults[0].Line(), Name("scene.json") + ": /objects/0/template: template path \"link.json\" leads out of data/");
    EXPECT_EQ(faults[1].Line(), Name("scene.json") + ": /objects/1/template: template path \"up/outside.json\" leads out of data/");
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(DataLoaderTest, LinkInsideDataAndDotDotThatStaysInsideAreFine) {
    Write("enemies/runner.json", R"({"name": "Runner"})");
    fs::create_symlink(data / "enemies/runner.json", data / "alias.json");
    // No folder "levels" is created, so the ".." has to be worked out on the path itself. What
    // counts is that the result lies inside data/.
    const fs::path file = Write("scene.json", R"({"objects": [{"template": "alias.json"}, {"template": "levels/../enemies/runner.json"}]})");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    ASSERT_TRUE(faults.empty()) << Lines(faults);
    EXPECT_EQ(scene.Roots().size(), 2u);
}

// --- data limits ---

TEST_F(DataLoaderTest, DataLimitsAreReportedWhereTheValueWasWritten) {
    Write("bad.json", R"({"name": "Bad", "components": [{"type": "Probe", "speed": -1}]})");
    Write("good.json", R"({"name": "Good", "components": [{"type": "Probe", "speed": 1}]})");
    // The third object overrides the speed of a good template, so its fault belongs to the scene.
    // The fourth changes just the count of a bad one, so the speed of -1 is still reported in
    // bad.json, where it was written.
    const fs::path file = Write("scene.json", R"({"objects": [
      {"name": "A", "components": [{"type": "Probe", "speed": 0, "options": [{"price": 1}, {"price": -5}]}]},
      {"name": "B", "components": [{"type": "Probe", "options": [{"price": 1}]}]},
      {"template": "good.json", "overrides": [{"type": "Probe", "speed": -2}]},
      {"template": "bad.json", "overrides": [{"type": "Probe", "count": 3}]}]})");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    std::vector<std::string> lines;
    for (const DataFault& f : faults) lines.push_back(f.Line());
    const std::string scenePath = Name("scene.json");
    // For the first object the price in the option is reported ahead of the speed of the Probe
    // that holds it: a record's limit is checked before that of its component.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         scenePath + ": /objects/0/components/0/options/1/price: expected a price of 0 or more",
                         scenePath + ": /objects/0/components/0/speed: expected a speed above 0",
                         scenePath + ": /objects/1/components/0/options: expected at least two options",
                         scenePath + ": /objects/2/overrides/0/speed: expected a speed above 0",
                         Name("bad.json") + ": /components/0/speed: expected a speed above 0",
                     }))
        << Lines(faults);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(DataLoaderTest, LayerRulesNameKnownLayersOnce) {
    // The first rule is valid, also in naming its own layer. The second has an unknown number and
    // an unknown name. The third gives 11, which is Crowd by number, so it repeats the layer of
    // the first rule.
    const fs::path file = Write("physics.json", R"({"name": "Physics Settings", "components": [
      {"type": "PhysicsSettings", "layers": [
        {"layer": "Crowd", "ignores": ["Crowd"]},
        {"layer": 32, "pairsOnlyWith": ["Player", "Ground"]},
        {"layer": 11, "ignores": [40]}]}]})");
    std::vector<DataFault> faults;
    DataLoader loader(registry);
    // The returned template is not used; the test is about the faults alone.
    loader.LoadTemplate(file, faults);
    std::vector<std::string> lines;
    for (const DataFault& f : faults) lines.push_back(f.Line());
    const std::string path = Name("physics.json") + ": /components/0/layers/";
    // An unknown number is answered with the layers and their numbers, an unknown name with the
    // names alone, so this ending fits two of the four lines.
    const std::string known = "; the layers are Default (0), Lamps (4), Player (9), Crowd (11)";
    EXPECT_EQ(lines, (std::vector<std::string>{
                         path + "1/layer: unknown layer 32" + known,
                         path + "1/pairsOnlyWith/1: unknown layer value \"Ground\"; expected one of Default, Lamps, "
                                "Player, Crowd",
                         path + "2/ignores/0: unknown layer 40" + known,
                         path + "2/layer: layer 11 has a rule already",
                     }))
        << Lines(faults);
}

// --- stated limits, each at its boundary ---

// Files for a limit case: `at` holds exactly the limit, `over` one past it.
struct LimitCase {
    const char* what;
    // A function rather than finished text, so the large files are built when their case runs and
    // not all held at once.
    std::function<std::map<std::string, std::string>(int extra)> files;  // extra: 0 at the limit, 1 over it
    std::string file;      // where the fault is, under data/
    std::string jsonPath;  // of the fault
    // Plays two parts: one past the limit it has to appear at the given file and path, and at the
    // limit it must not appear anywhere.
    std::string message;   // a part of it, naming the limit
};

std::string Repeat(const std::string& text, std::size_t count) {
    std::string out;
    out.reserve(text.size() * count);
    for (std::size_t i = 0; i < count; ++i) out += text;
    return out;
}

// A chain of `length` templates, each placing the next: t1.json -> t2.json -> ...
std::map<std::string, std::string> TemplateChain(int length) {
    // A length of 16 gives t1.json to t16.json, with the last one plain. A length of 17 makes
    // t16.json place t17.json, so the fault one past a limit of 16 is found in t16.json.
    std::map<std::string, std::string> files{{"scene.json", R"({"objects": [{"template": "t1.json"}]})"}};
    for (int i = 1; i <= length; ++i)
        files["t" + std::to_string(i) + ".json"] =
            i < length ? R"({"name": "T", "children": [{"template": "t)" + std::to_string(i + 1) + R"(.json"}]})"
                       : R"({"name": "T"})";
    return files;
}

TEST_F(DataLoaderTest, EveryStatedLimitHoldsAtItsBoundaryAndIsNamedPastIt) {
    using namespace DataLimits;
    // The file size case captures this by reference, so it has to be declared ahead of the table
    // and outlive it.
    const std::string empty = R"({"objects": []})";
    const std::vector<LimitCase> cases = {
        {"file size",
         [&](int extra) {
             // Spaces after the closing brace are valid JSON, so padding changes the size and
             // nothing else. With extra at 0 the file is exactly 1048576 bytes long, with 1 it is
             // 1048577.
             return std::map<std::string, std::string>{
                 {"scene.json", empty + std::string(MAX_FILE_BYTES - empty.size() + extra, ' ')}};
         },
         "scene.json", "", "the file is larger than 1048576 bytes"},
        {"nesting of lists",
         [](int extra) {
             // The outermost list has an empty path and each "/0" goes one list further in, so 192
             // of them name list 193, the first past the limit. Lists are not a scene either, so
             // the file at the limit is refused too, though for another reason.
             const int depth = MAX_NESTING + extra;
             return std::map<std::string, std::string>{{"scene.json", std::string(depth, '[') + std::string(depth, ']')}};
         },
         "scene.json", Repeat("/0", MAX_NESTING), "nested deeper than 192 levels"},
        {"keys of one object",
         [](int extra) {
             std::string text = R"({"objects": [])";
             // "objects" is already one key, so the count starts at 1: k1 to k255 make 256 keys at
             // the limit, and k256 is the one too many.
             for (std::size_t k = 1; k < MAX_KEYS + extra; ++k) text += ", \"k" + std::to_string(k) + "\": 0";
             return std::map<std::string, std::string>{{"scene.json", text + "}"}};
         },
         "scene.json", "", "an object holds more than 256 keys"},
        {"objects inside each other",
         [](int extra) { return std::map<std::string, std::string>{{"scene.json", Nested(MAX_OBJECT_DEPTH + extra)}}; },
         "scene.json", "/objects/0" + ChildrenPath(MAX_OBJECT_DEPTH), "objects nested deeper than 64 levels"},
        {"templates inside each other across files",
         [](int extra) { return TemplateChain(MAX_TEMPLATE_DEPTH + extra); },
         "t16.json", "/children/0/template", "deeper than 16 files (from"},
        {"objects after expansion",
         [](int extra) {
             // 500 copies of a 100-object row, and one more plain object past the limit.
             std::string row = R"({"name": "Row", "children": [)";
             // 99 children and their parent make 100 objects per row. The separator is wrapped in
             // std::string because two string literals cannot be joined with +.
             for (int i = 0; i < 99; ++i) row += std::string(i ? ", " : "") + R"({"name": "C"})";
             std::string text = R"({"objects": [)";
             // 50000 / 100 gives 500 rows and so exactly 50000 objects. The plain object added
             // past the limit is entry 501, which counted from 0 is /objects/500.
             for (int i = 0; i < MAX_OBJECTS / 100; ++i) text += std::string(i ? ", " : "") + R"({"template": "row.json"})";
             if (extra) text += R"(, {"name": "Last"})";
             return std::map<std::string, std::string>{{"row.json", row + "]}"}, {"scene.json", text + "]}"}};
         },
         "scene.json", "/objects/500", "builds more than 50000 objects"},
        {"name length",
         [](int extra) {
             return std::map<std::string, std::string>{
                 {"scene.json", R"({"objects": [{"name": ")" + std::string(MAX_NAME_BYTES + extra, 'n') + R"("}]})"}};
         },
         "scene.json", "/objects/0/name", "a name of 129 bytes; at most 128"},
        {"tag length",
         [](int extra) {
             return std::map<std::string, std::string>{
                 {"scene.json", R"({"objects": [{"tag": ")" + std::string(MAX_NAME_BYTES + extra, 't') + R"("}]})"}};
         },
         "scene.json", "/objects/0/tag", "a tag of 129 bytes"},
        {"position within a level",
         [](int extra) {
             // The file at the limit uses the lower end of the range and the one past it the upper
             // end, so both signs are tried. The scale case, by contrast, stays at the upper end
             // with 1000 and 1001.
             return std::map<std::string, std::string>{
                 {"scene.json", R"({"objects": [{"position": [0, 0, )" + std::string(extra ? "1000.5" : "-1000") + "]}]}"}};
         },
         "scene.json", "/objects/0/position", "from -1000 to 1000 metres"},
        {"scale",
         [](int extra) {
             return std::map<std::string, std::string>{
                 {"scene.json", R"({"objects": [{"scale": [1, 1, )" + std::string(extra ? "1001" : "1000") + "]}]}"}};
         },
         "scene.json", "/objects/0/scale", "from -1000 to 1000"},
        {"rotation",
         [](int extra) {
             return std::map<std::string, std::string>{
                 {"scene.json", R"({"objects": [{"rotation": [)" + std::string(extra ? "361" : "-360") + ", 0, 0]}]}"}};
         },
         "scene.json", "/objects/0/rotation", "from -360 to 360 degrees"},
        {"faults shown per file",
         [](int extra) {
             std::string text = R"({"objects": [)";
             // Layer 99 is not registered, so each object gives one fault. 100 of them are shown
             // in full; with 101 the last is replaced by the line that counts the rest, which
             // belongs to the file and has no path.
             for (std::size_t i = 0; i < MAX_FAULTS_SHOWN + extra; ++i) text += std::string(i ? ", " : "") + R"({"layer": 99})";
             return std::map<std::string, std::string>{{"scene.json", text + "]}"}};
         },
         "scene.json", "", "and 1 more faults in this file (the first 100 are shown)"},
    };
    for (const LimitCase& c : cases) {
        for (const int extra : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (extra ? ", one past the limit" : ", at the limit"));
            fs::remove_all(data);
            fs::create_directories(data);
            for (const auto& [path, text] : c.files(extra)) Write(path, text);
            Scene fresh;
            const auto faults = DataLoader::LoadScene(data / "scene.json", fresh, registry);
            // Looks for the message at any place, while the search below also asks for the right
            // file and path. The wider search suits the case at the limit, where the message must
            // not turn up at all.
            const bool named = std::any_of(faults.begin(), faults.end(), [&](const DataFault& f) {
                return f.message.find(c.message) != std::string::npos;
            });
            const bool where = std::any_of(faults.begin(), faults.end(), [&](const DataFault& f) {
                return f.file == Name(c.file) && f.jsonPath == c.jsonPath && f.message.find(c.message) != std::string::npos;
            });
            // A case can give a hundred faults and more, so a failure prints the first five.
            const std::string shown = faults.size() > 5 ? Lines({faults.begin(), faults.begin() + 5}) + "...\n" : Lines(faults);
            if (extra) {
                EXPECT_TRUE(where) << "expected " << Name(c.file) << ": " << c.jsonPath << ": ..." << c.message
                                   << "...\ngot:\n" << shown;
                EXPECT_EQ(fresh.ObjectCount(), 0u);
            } else {
                // Does not ask for a load without faults: some files at the limit are refused for
                // other reasons, such as lists that are no scene or layers nobody registered.
                EXPECT_FALSE(named) << shown;
            }
        }
    }
}

// Hostile files that stay well-formed end quickly with a fault, in memory linear in their size.
TEST_F(DataLoaderTest, HostileShapesEndInAFaultNotACrash) {
    struct Hostile {
        const char* what;
        std::map<std::string, std::string> files;
        // Part of a message that has to be among the faults. No path is given, because what
        // matters here is that the load comes to an end with a reason.
        std::string message;
    };
    // Each file places the next one twice, so the number of objects doubles at every step and full
    // expansion would reach 2^40 leaves. The first 16 files alone stand for 2^16 - 1 = 65535
    // objects, so the limit of 50000 can be passed before the limit on nested files ends the
    // chain.
    std::map<std::string, std::string> doubling{{"scene.json", R"({"objects": [{"template": "d0.json"}]})"}};
    for (int i = 0; i < 40; ++i)
        doubling["d" + std::to_string(i) + ".json"] =
            R"({"name": "D", "children": [{"template": "d)" + std::to_string(i + 1) + R"(.json"}, {"template": "d)" +
            std::to_string(i + 1) + R"(.json"}]})";
    // Ends the chain, as d39.json names d40.json; without it a missing file would be reported as
    // well.
    doubling["d40.json"] = R"({"name": "Leaf"})";
    const std::vector<Hostile> cases = {
        {"a megabyte of open lists", {{"scene.json", std::string(DataLimits::MAX_FILE_BYTES, '[')}}, "nested deeper than"},
        {"files that each place the next twice", doubling, "builds more than 50000 objects"},
        // Past the faults shown nothing words a suggestion, so this stays linear.
        {"twelve thousand failing references to twelve thousand siblings",
         {{"scene.json", [] {
               std::string text = R"({"objects": [)";
               // The objects are called N0, N1 and so on while the references name M0, M1, so none
               // resolves. At some 75 bytes each, 12000 of them come to about 900 kB and stay
               // under the file size limit. Of the 12000 faults 100 are shown, which leaves the
               // 11900 in the expected message.
               for (int i = 0; i < 12000; ++i)
                   text += std::string(i ? ", " : "") + R"({"name": "N)" + std::to_string(i) +
                           R"(", "components": [{"type": "Probe", "target": "M)" + std::to_string(i) + R"("}]})";
               return text + "]}";
           }()}},
         "and 11900 more faults in this file"},
        {"a thousand failing references to a thousand siblings",
         {{"scene.json", [] {
               std::string text = R"({"objects": [)";
               // The same shape in a small file: 1000 faults, of which 100 are shown. Each failing
               // name differs from a sibling's by a single letter, so there are close names to
               // suggest.
               for (int i = 0; i < 1000; ++i)
                   text += std::string(i ? ", " : "") + R"({"name": "N)" + std::to_string(i) +
                           R"(", "components": [{"type": "Probe", "target": "M)" + std::to_string(i) + R"("}]})";
               return text + "]}";
           }()}},
         "more faults in this file"},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        for (const auto& [path, text] : c.files) Write(path, text);
        Scene fresh;
        const auto faults = DataLoader::LoadScene(data / "scene.json", fresh, registry);
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const DataFault& f) { return f.message.find(c.message) != std::string::npos; }))
            << Lines(faults);
        // A file shows at most 100 faults and one line that counts the rest, 101 together. The
        // bound is twice that, 202, and it also has to hold for the doubling case, which spreads
        // over 42 files.
        EXPECT_LE(faults.size(), 2 * (DataLimits::MAX_FAULTS_SHOWN + 1));
    }
}

// A fault line never carries the data's control characters to the terminal.
TEST_F(DataLoaderTest, ControlCharactersOfTheDataAreEscapedInFaultLines) {
    const fs::path file = Write("scene.json", "{\"objects\": [{\"nam\\u001b[2Je\": 1, \"components\": [{\"type\": \"\\u0007Pro\\u009bbe\"}]}]}");
    const auto faults = DataLoader::LoadScene(file, scene, registry);
    ASSERT_EQ(faults.size(), 2u) << Lines(faults);
    for (const DataFault& f : faults)
        for (const char c : f.Line()) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << f.Line();
    EXPECT_NE(faults[0].Line().find("nam\\x1b[2Je"), std::string::npos) << faults[0].Line();
    EXPECT_NE(faults[1].Line().find("\\x07Pro\\xc2\\x9bbe"), std::string::npos) << faults[1].Line();
}

// --- check-data ---

TEST_F(DataLoaderTest, CheckDataExitCodesAndLines) {
    Write("enemy.json", R"({"name": "Enemy", "children": [{"name": "Muzzle"}]})");
    Write("scene.json", R"({"objects": [{"name": "Game"}, {"template": "enemy.json"}, {"template": "enemy.json"}]})");
    {
        std::ostringstream out;
        EXPECT_EQ(RunDataCheck({data.string()}, registry, out), 0);
        // The whole output is compared, so the summary has to be the one line printed when nothing
        // is wrong.
        EXPECT_EQ(out.str(), "check-data: 2 files, 5 objects checked, no faults\n");
    }
    // Lies in a subfolder but names "enemy.json" as seen from data/, since template paths start
    // there and not at the folder of the file that writes them.
    Write("levels/level1.json", R"({"name": "Level", "components": [{"type": "Probe", "spawn": "enemy.json", "sped": 2}]})");
    Write("broken.json", R"({"name": "X", "children": [{"template": "enemy2.json"}]})");
    {
        std::ostringstream out;
        EXPECT_EQ(RunDataCheck({data.string()}, registry, out), 1);
        // With faults the exit code is 1 and no summary line follows. The file in data/ is
        // reported ahead of the one in levels/.
        EXPECT_EQ(out.str(),
                  Name("broken.json") + ": /children/0/template: template file \"enemy2.json\" not found under data/\n" +
                      Name("levels/level1.json") +
                      ": /components/0/sped: unknown field \"sped\" of Probe; did you mean \"speed\"?\n");
    }
    {
        // A template reached from several files is checked, and reported, once.
        Write("enemy.json", R"({"name": "Enemy", "layer": 99})");
        std::ostringstream out;
        // A file and a folder can be given together. The enemy is reached twice from the scene and
        // once from the level's spawn field, yet its fault is printed once. broken.json is not
        // under either argument, so its fault does not show up.
        EXPECT_EQ(RunDataCheck({(data / "scene.json").string(), (data / "levels").string()}, registry, out), 1);
        EXPECT_EQ(out.str(), Name("enemy.json") +
                                 ": /layer: unknown layer 99; the layers are Default (0), Lamps (4), Player (9), "
                                 "Crowd (11)\n" +
                                 Name("levels/level1.json") +
                                 ": /components/0/sped: unknown field \"sped\" of Probe; did you mean \"speed\"?\n");
    }
    {
        std::ostringstream out;
        EXPECT_EQ(RunDataCheck({(base / "missing.json").string()}, registry, out), 1);
        // A missing argument is a fault of the file as a whole, printed with the path "/" and the
        // name as it was passed in. It lies outside data/, so the expected name is built from base
        // and not with Name.
        EXPECT_EQ(out.str(), (base / "missing.json").generic_string() + ": /: no such file\n");
    }
}

TEST_F(DataLoaderTest, CheckDataDefaultsToTheDataFolderOfTheWorkingFolder) {
    Write("scene.json", R"({"objects": [{"name": "Game", "components": [{"type": "Nope"}]}]})");
    // The working folder belongs to the whole process, so it is remembered and put back before the
    // expectations run and before TearDown deletes the folder it pointed into.
    const fs::path before = fs::current_path();
    fs::current_path(base);
    std::ostringstream out;
    // Without arguments the check looks for "data" in the working folder, which is why the folder
    // was changed to base and not to data/.
    const int code = RunDataCheck({}, registry, out);
    fs::current_path(before);
    EXPECT_EQ(code, 1);
    // The file is named relative to the working folder here, while the checks given a full path
    // print full paths. No registered type is close to "Nope", so the line ends without a
    // suggestion.
    EXPECT_EQ(out.str(), "data/scene.json: /objects/0/components/0/type: unknown component type \"Nope\"\n");
}

}  // namespace
