/*
 * The fixture wires an items manager to five code-built templates before any frame has run; a test
 * then makes sites, hands the shared `sites` list to the manager and moves time on by hand. Tick
 * runs the scene in fixed steps, and TickSeconds, WalkTo and Build all end in it, so fades,
 * trigger volumes and builds advance through these calls rather than by the clock. The templates
 * share small helpers that assemble a panel and its child parts under the parent they are given. A
 * site and its marker are set up before the manager receives the list.
 */
#pragma once
// A small world for the item tests: a camera, a screen container, turret sites with two types
// of a few levels each, a soldier who walks in and out of their trigger volumes, and the item
// templates built in code the way data/ui/ authors them.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "combat/Character.h"
#include "turrets/ConstructionLearn.h"
#include "platform/RunState.h"
#include "progress/Statistics.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/Text.h"
#include "platform/UiRect.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionLevelOption.h"
#include "ui/ActivationInteractableItem.h"
#include "ui/CharacterHealthInteractionItem.h"
#include "ui/FirstLearningActivateInteractableItem.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LearningArrowInUI.h"
#include "ui/SecondLearningActivateInteractableItem.h"
#include "ui/UpgradeInteractableItem.h"

namespace ItemsTest {

using namespace Gameplay;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vec3;

// Seconds per simulated frame. Tests turn durations into frame counts with it, so 1.6 s is 80
// frames; another value would move the points at which they sample a fade.
constexpr float FRAME = 0.02f;
inline const std::string FIRST_ICON = "Turret Gun";
inline const std::string SECOND_ICON = "Turret Rocket";
// The space after each \xB7 has to stay: a hex escape takes in every hex digit that follows, so
// the F and A of FAST would otherwise become part of it.
inline const std::string FIRST_LINE = "GUN \xC2\xB7 FAST \xC2\xB7 ONE TARGET";
inline const std::string SECOND_LINE = "CANNON \xC2\xB7 SLOW \xC2\xB7 SPLASH";

/// A template made by a function, for items built in code.
class CodeTemplate : public Platform::ObjectTemplate {
public:
    // The parameters hide the members of the same name, so each is moved into its member here and
    // is empty or unspecified afterwards. An empty function would throw only later, when Build
    // calls it.
    CodeTemplate(std::string name, std::function<SceneObject*(Scene&, SceneObject*)> build)
        : name(std::move(name)), build(std::move(build)) {}
    // Runs the stored function anew each time, so one template can give many items. The functions
    // below capture nothing and return the root object, not the component.
    SceneObject* Build(Scene& scene, SceneObject* parent) const override { return build(scene, parent); }
    const std::string& Source() const override { return name; }

private:
    std::string name;
    std::function<SceneObject*(Scene&, SceneObject*)> build;
};

/// A fading panel on its own object, with its panel group and a screen rectangle.
template <class T>
T* MakePanel(Scene& scene, const std::string& name, SceneObject* parent) {
    // The rectangle, the panel and its group share one object, which lets tests find the rectangle
    // from the item. A nested panel such as an arrow gets a group of its own and so has its own
    // opacity.
    SceneObject* o = scene.CreateObject(name, parent);
    o->AddComponent<Platform::UiRect>();
    T* panel = o->AddComponent<T>();
    panel->SetCanvasGroup(o->AddComponent<Platform::PanelGroup>());
    return panel;
}

inline ZeButton* MakeButton(Scene& scene, const std::string& name, SceneObject* parent) {
    SceneObject* o = scene.CreateObject(name, parent);
    // Tests read the button's tint through its image, so every button is given one.
    o->AddComponent<Platform::Image>();
    return o->AddComponent<ZeButton>();
}

template <class T>
void AddActivationParts(Scene& scene, T& item) {
    SceneObject* root = &item.Object();
    // The braces fill the parts by position and are evaluated left to right, so the children are
    // created in this order as well. Left, Right and Choose have the same type: swapping two would
    // still compile.
    item.SetParts({scene.CreateObject("Icon", root)->AddComponent<Platform::Image>(), MakeButton(scene, "Left", root),
                   MakeButton(scene, "Right", root), MakeButton(scene, "Choose", root),
                   scene.CreateObject("Line", root)->AddComponent<Platform::Text>()});
}

inline Platform::TemplateRef ActivationTemplate() {
    return std::make_shared<CodeTemplate>("activation", [](Scene& scene, SceneObject* parent) {
        auto* item = MakePanel<ActivationInteractableItem>(scene, "Activation Item", parent);
        AddActivationParts(scene, *item);
        return &item->Object();
    });
}

inline Platform::TemplateRef FirstLearningTemplate() {
    return std::make_shared<CodeTemplate>("first learning", [](Scene& scene, SceneObject* parent) {
        auto* item = MakePanel<FirstLearningActivateInteractableItem>(scene, "First Learning Item", parent);
        AddActivationParts(scene, *item);
        item->SetLearningArrow(MakePanel<LearningArrowInUI>(scene, "Arrow", &item->Object()));
        return &item->Object();
    });
}

inline Platform::TemplateRef SecondLearningTemplate() {
    return std::make_shared<CodeTemplate>("second learning", [](Scene& scene, SceneObject* parent) {
        auto* item = MakePanel<SecondLearningActivateInteractableItem>(scene, "Second Learning Item", parent);
        AddActivationParts(scene, *item);
        item->SetLearningArrows(MakePanel<LearningArrowInUI>(scene, "First Arrow", &item->Object()),
                                MakePanel<LearningArrowInUI>(scene, "Second Arrow", &item->Object()));
        return &item->Object();
    });
}

inline Platform::TemplateRef UpgradeTemplate() {
    return std::make_shared<CodeTemplate>("upgrade", [](Scene& scene, SceneObject* parent) {
        auto* item = MakePanel<UpgradeInteractableItem>(scene, "Upgrade Item", parent);
        SceneObject* available = scene.CreateObject("Available", &item->Object());
        SceneObject* none = scene.CreateObject("Max", &item->Object());
        // Price, button and gain hang under Available and not under the item, so they belong to
        // that state's object, while Max stands beside it with no parts of its own.
        item->SetParts({available, none, scene.CreateObject("Price", available)->AddComponent<Platform::Text>(),
                        MakeButton(scene, "Upgrade", available),
                        scene.CreateObject("Gain", available)->AddComponent<Platform::Text>()});
        return &item->Object();
    });
}

inline Platform::TemplateRef HealthTemplate() {
    return std::make_shared<CodeTemplate>("health", [](Scene& scene, SceneObject* parent) {
        auto* item = MakePanel<CharacterHealthInteractionItem>(scene, "Health Item", parent);
        item->SetLayers(scene.CreateObject("Middle", &item->Object())->AddComponent<Platform::Image>(),
                        scene.CreateObject("Upper", &item->Object())->AddComponent<Platform::Image>());
        return &item->Object();
    });
}

/// One type's entry: its icon and the prices of its levels (the first is never read), and the
/// reach and rate of fire of each level (the option's defaults where none is given).
struct TypePlan {
    ConstructionType type = ConstructionType::First;
    // One entry per level, counting the built state: {0, 10} makes levels 0 and 1, so a single
    // upgrade after the build reaches the last one.
    std::vector<int> prices = {0, 10, 20};
    // May be shorter than `prices`; each pair is reach first, then rate of fire.
    std::vector<std::pair<float, float>> reachAndRate = {};
};

// GoogleTest makes a new fixture for every test, so each starts with no sites, the soldier away
// and no frame run.
class ItemsTestBase : public ::testing::Test {
protected:
    ItemsTestBase() : services(Platform::Services::InstallForTests()) {
        // Static state outlives a fixture, so it is cleared before the world is built and again in
        // the destructor, whose body runs while the scene and services still exist.
        Platform::RunStatics::ResetAll();
        SceneObject* cameraObject = scene.CreateObject("Camera");
        // As far up as back, so the line from here to the origin, around which the tests place
        // their sites, falls at the same 45 degrees as the pitch below.
        cameraObject->SetPosition(Vec3(0.0f, 11.0f, -11.0f));
        cameraObject->SetEulerAngles(Vec3(45.0f, 0.0f, 0.0f));
        camera = cameraObject->AddComponent<Platform::Camera>();
        container = scene.CreateObject("Items Container");
        soldierObject = scene.CreateObject("Soldier");
        soldierObject->SetLayer(9);
        soldierObject->SetPosition(AWAY);
        soldierObject->AddComponent<Platform::SphereCollider>()->SetRadius(0.4f);
        soldier = soldierObject->AddComponent<Character>();
        manager = scene.CreateObject("Items")->AddComponent<InteractableItemsManager>();
        // All five templates have the same type and are matched by position, so a wrong order
        // would compile and produce the wrong items.
        manager->Link(camera, container,
                      {HealthTemplate(), ActivationTemplate(), UpgradeTemplate(), FirstLearningTemplate(),
                       SecondLearningTemplate()});
    }
    ~ItemsTestBase() override { Platform::RunStatics::ResetAll(); }

    // Far outside every trigger: a site's radius of 1.5 and the soldier's 0.4 meet only within 1.9
    // units, and the tests' sites lie within a few units of the origin.
    static constexpr Vec3 AWAY{0.0f, 0.0f, -30.0f};

    /// A site at `position` offering `types` in list order, optionally marked for the tutorial.
    Construction* MakeSite(const Vec3& position, std::vector<TypePlan> types = {TypePlan{ConstructionType::First},
                                                                                 TypePlan{ConstructionType::Second}}) {
        // The size is read before the site is added, so names count from "Site 0" and match the
        // index in `sites`.
        SceneObject* o = scene.CreateObject("Site " + std::to_string(sites.size()));
        o->SetPosition(position);
        auto* trigger = o->AddComponent<Platform::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(1.5f);
        Construction* site = o->AddComponent<Construction>();
        std::vector<ConstructionTypeOptions> entries;
        for (const TypePlan& plan : types) {
            ConstructionTypeOptions entry;
            entry.Type = plan.type;
            // Any type other than First gets the second icon and line.
            entry.Icon = plan.type == ConstructionType::First ? FIRST_ICON : SECOND_ICON;
            entry.Description = plan.type == ConstructionType::First ? FIRST_LINE : SECOND_LINE;
            for (std::size_t i = 0; i < plan.prices.size(); ++i) {
                auto* option = scene.CreateObject("Level " + std::to_string(i), o)->AddComponent<ConstructionLevelOption>();
                option->Price = plan.prices[i];
                // Level i takes pair i; with one pair and three prices, levels 1 and 2 keep the
                // option's own values.
                if (i < plan.reachAndRate.size()) std::tie(option->Range, option->FireRate) = plan.reachAndRate[i];
                entry.LevelOptions.emplace_back(option);
            }
            entries.push_back(std::move(entry));
        }
        site->SetConstructionLevelOptions(std::move(entries));
        // Kept in creation order, which tests rely on when they compare item i with site i.
        sites.emplace_back(site);
        return site;
    }
    Construction* MakeMarkedSite(const Vec3& position, ConstructionLearnType type,
                                 std::vector<TypePlan> types = {TypePlan{ConstructionType::First},
                                                                TypePlan{ConstructionType::Second}}) {
        Construction* site = MakeSite(position, std::move(types));
        // The marker sits on the site's own object and is set before the manager sees the site,
        // because the manager picks the activation item by it.
        site->Object().AddComponent<ConstructionLearn>()->SetType(type);
        return site;
    }

    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) scene.Tick(FRAME);
    }
    // The added half rounds to the nearest frame. A plain cast would drop a frame whenever the
    // float division lands just below a whole number, giving 79 instead of 80 for a quotient of
    // 79.9999.
    void TickSeconds(float seconds) { Tick(static_cast<int>(seconds / FRAME + 0.5f)); }
    /// The soldier walks onto `site` (or away from every site); the trigger volumes see it at
    /// the next physics step.
    void WalkTo(const Construction* site) {
        soldierObject->SetPosition(site ? site->Position() : AWAY);
        // These two frames also move every running fade and build on by 0.04 s, which counts in
        // tests that measure time.
        Tick(2);
    }
    /// Builds `site` with the first type and waits for the build to finish.
    void Build(Construction& site) {
        // Activate only starts the build, so the site needs a First plan among its types. The 80
        // frames that follow run the whole scene, not just this site.
        site.Activate(ConstructionType::First);
        TickSeconds(1.6f);
    }

    // Members are built from the top and destroyed from the bottom, so the services are there
    // before the scene and outlast it, and the references in `sites` go first.
    Platform::Services::TestSet services;
    Scene scene;
    Platform::Camera* camera = nullptr;
    SceneObject* container = nullptr;
    SceneObject* soldierObject = nullptr;
    Character* soldier = nullptr;
    InteractableItemsManager* manager = nullptr;
    std::vector<Platform::Ref<Construction>> sites;
};

}  // namespace ItemsTest
