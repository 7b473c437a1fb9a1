#pragma once
// Small scenes built in code for the flow tests: level templates of a few zones, and the main
// scene with its controller, level manager, screens and item manager.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/Barrel.h"
#include "combat/Character.h"
#include "enemies/EnemiesHandler.h"
#include "enemies/Enemy.h"
#include "enemies/EnemySpawner.h"
#include "combat/FinishTrigger.h"
#include "flow/Helicopter.h"
#include "flow/Level.h"
#include "flow/LevelManager.h"
#include "flow/MainController.h"
#include "platform/RunState.h"
#include "flow/Zone.h"
#include "platform/Collider.h"
#include "platform/Image.h"
#include "platform/PanelGroup.h"
#include "platform/Text.h"
#include "platform/NavigationSurface.h"
#include "platform/Scene.h"
#include "platform/Services.h"
#include "turrets/Construction.h"
#include "turrets/ConstructionsHandler.h"
#include "ui/ColorManager.h"
#include "ui/CompleteScreen.h"
#include "ui/DamageOverlay.h"
#include "ui/GameScreen.h"
#include "ui/InteractableItemsManager.h"
#include "ui/LosingScreen.h"
#include "ui/PlaceholderJournal.h"
#include "ui/SceneUI.h"
#include "ui/ZeButton.h"

namespace FlowTest {

using namespace Gameplay;
using Platform::Scene;
using Platform::SceneObject;
using Platform::Vec3;

constexpr float FRAME = 0.02f;

/// The finish trigger with its entry callable from tests (the physics is not ours to drive here).
class TestFinishTrigger : public FinishTrigger {
public:
    void Enter(Platform::Collider& other) { OnTriggerEnter(other); }
};

/// One enemy of one hit point.
class EnemyTemplate : public Platform::ObjectTemplate {
public:
    SceneObject* Build(Scene& scene, SceneObject* parent) const override {
        SceneObject* o = scene.CreateObject("Enemy", parent);
        o->SetTag("Enemy");
        o->SetLayer(11);
        o->AddComponent<Enemy>()->SetHealth(1);
        return o;
    }
    const std::string& Source() const override { return source; }

private:
    std::string source = "test enemy";
};

struct ZonePlan {
    int sites = 2;
    int allowance = 1;
    int enemies = 2;
    int barrels = 0;
    int barriers = 0;
};

struct LevelPlan {
    std::string name = "Level";
    std::vector<ZonePlan> zones = {ZonePlan{}};
    bool helicopter = true;
    Vec3 helicopterPosition{0.0f, 0.0f, 9.0f};
    Vec3 entryPoint{0.0f, 0.0f, 8.0f};
    /// Makes the level component; a tutorial-like subclass can be put in here.
    std::function<Level*(SceneObject&)> makeLevel = [](SceneObject& root) { return root.AddComponent<Level>(); };
};

/// A level built in code: soldier, handlers, zones with sites, a spawner, barrels and barriers,
/// finish and an optional helicopter. Objects are named so that tests find them by path.
class LevelTemplate : public Platform::ObjectTemplate {
public:
    explicit LevelTemplate(LevelPlan plan) : plan(std::move(plan)) {}

    SceneObject* Build(Scene& scene, SceneObject* parent) const override {
        SceneObject* root = scene.CreateObject(plan.name, parent);
        Level* level = plan.makeLevel(*root);
        Level::Links links;
        links.navigationSurface = root->AddComponent<Platform::NavigationSurface>();

        SceneObject* soldier = scene.CreateObject("Character", root);
        soldier->SetTag("Player");
        soldier->SetLayer(9);
        links.character = soldier->AddComponent<Character>();
        soldier->AddComponent<Platform::SphereCollider>();
        links.enemiesHandler = scene.CreateObject("Waves", root)->AddComponent<EnemiesHandler>();
        links.constructionsHandler = scene.CreateObject("Turrets", root)->AddComponent<ConstructionsHandler>();
        links.finishTrigger = scene.CreateObject("Finish", root)->AddComponent<TestFinishTrigger>();
        links.finishIndicator = scene.CreateObject("FinishIndicator", root);
        links.finishIndicator->SetLocalScale(Vec3(0.0f));
        if (plan.helicopter) {
            SceneObject* heli = scene.CreateObject("Helicopter", root);
            heli->SetPosition(plan.helicopterPosition);
            Helicopter* helicopter = heli->AddComponent<Helicopter>();
            SceneObject* entry = scene.CreateObject("Entry", root);
            entry->SetPosition(plan.entryPoint);
            helicopter->SetEntryPoint(entry);
            links.helicopter = helicopter;
        }
        for (std::size_t z = 0; z < plan.zones.size(); ++z) links.zones.push_back(BuildZone(scene, *root, z));
        level->Link(links);
        return root;
    }
    const std::string& Source() const override { return plan.name; }

private:
    Zone* BuildZone(Scene& scene, SceneObject& root, std::size_t index) const {
        const ZonePlan& zp = plan.zones[index];
        SceneObject* zoneObject = scene.CreateObject("Zone " + std::to_string(index), &root);
        Zone* zone = zoneObject->AddComponent<Zone>();
        for (int i = 0; i < zp.sites; ++i) {
            Construction* site = scene.CreateObject("Site " + std::to_string(i), zoneObject)->AddComponent<Construction>();
            // Both types offered, with no models: the flow only needs the builds to finish.
            site->SetConstructionLevelOptions({{ConstructionType::First, {}, "", ""}, {ConstructionType::Second, {}, "", ""}});
            zone->Constructions.emplace_back(site);
        }
        EnemySpawner* spawner = scene.CreateObject("Spawner", zoneObject)->AddComponent<EnemySpawner>();
        spawner->SetEnemyTemplate(enemy);
        // Quick portals: an order is out within a few frames (see ReleaseEnemies).
        spawner->SetSpawnDuration(FRAME);
        spawner->SetDurationBetweenSpawn(FRAME);
        zone->EnemySpawners.emplace_back(spawner);
        for (int i = 0; i < zp.barrels; ++i)
            zone->BarrelsOfZone.emplace_back(
                scene.CreateObject("Barrel " + std::to_string(i), zoneObject)->AddComponent<Barrel>());
        for (int i = 0; i < zp.barriers; ++i)
            zone->BarriesOfZone.emplace_back(scene.CreateObject("Barrier " + std::to_string(i), zoneObject));
        zone->AvailableConstructionsCount = zp.allowance;
        zone->TotalEnemiesCount = zp.enemies;
        zone->TotalWavesCount = 1;
        zone->ParallelWorkingEnemiesSpawnersCount = 1;
        return zone;
    }

    LevelPlan plan;
    Platform::TemplateRef enemy = std::make_shared<EnemyTemplate>();
};

inline Platform::TemplateRef MakeLevel(LevelPlan plan) { return std::make_shared<LevelTemplate>(std::move(plan)); }

/// Services for tests and a clean slate of the game's static state.
class FlowTestBase {
public:
    FlowTestBase() : services(Platform::Services::InstallForTests()) { Platform::RunStatics::ResetAll(); }
    ~FlowTestBase() { Platform::RunStatics::ResetAll(); }

    /// Runs `frames` frames, then forgets the keys pressed.
    void Tick(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            scene.Tick(FRAME);
            services.keyboard->EndFrame();
        }
    }
    /// Presses `key` for the next frame and runs it.
    void Press(Platform::Key key) {
        services.keyboard->Press(key);
        Tick();
    }
    int Stored(const char* key) const { return services.preferences->GetInt(key, -1); }
    int SavedValue(const char* key) const {
        const auto& saved = services.preferences->Saved();
        const auto it = saved.find(key);
        return it == saved.end() ? -1 : it->second;
    }

    Platform::Services::TestSet services;
    Scene scene;
};

// --- driving a loaded level ---

inline Zone* ZoneOf(Level& level, int index) {
    SceneObject* o = level.Object().Find("Zone " + std::to_string(index));
    return o ? o->GetComponent<Zone>() : nullptr;
}
inline Construction* SiteOf(Level& level, int zone, int site) {
    SceneObject* o = level.Object().Find("Zone " + std::to_string(zone) + "/Site " + std::to_string(site));
    return o ? o->GetComponent<Construction>() : nullptr;
}
inline Barrel* BarrelOf(Level& level, int zone, int barrel) {
    SceneObject* o = level.Object().Find("Zone " + std::to_string(zone) + "/Barrel " + std::to_string(barrel));
    return o ? o->GetComponent<Barrel>() : nullptr;
}
/// Builds the zone's allowance, which starts its fight, and runs the frames the builds take.
inline void BuildTurrets(Level& level, int zone) {
    Zone* z = ZoneOf(level, zone);
    std::vector<Construction*> sites;
    for (int i = 0; z && i < z->AvailableConstructionsCount; ++i)
        if (Construction* site = SiteOf(level, zone, i)) {
            site->Activate(ConstructionType::First);
            sites.push_back(site);
        }
    auto building = [&] {
        for (Construction* site : sites)
            if (!site->Activated() && site->Upgrading()) return true;
        return false;
    };
    for (int frame = 0; building() && frame < 200; ++frame) level.Object().GetScene().Tick(FRAME);
}
/// Runs frames until the level's spawners have released every enemy ordered so far.
inline void ReleaseEnemies(Level& level) {
    const auto releasing = [&level] {
        for (const EnemySpawner* s : level.Object().GetComponentsInChildren<EnemySpawner>())
            if (s->Releasing()) return true;
        return false;
    };
    for (int frame = 0; frame < 500 && releasing(); ++frame) level.GetScene().Tick(FRAME);
}
/// Lets the spawners release, then kills every live enemy of the fight.
inline void KillEnemies(Level& level) {
    ReleaseEnemies(level);
    const auto enemies = level.EnemiesHandler()->Enemies();
    for (const auto& enemy : enemies)
        if (enemy) enemy->SetDamage(1, true);
}
/// Fights the current zone out wave by wave: kills what the spawners release, then waits for the
/// next wave, until the wave handler reports the zone's enemies all dead (at most a minute).
inline void ClearZone(Level& level) {
    EnemiesHandler* handler = level.EnemiesHandler();
    if (!handler) return;
    bool cleared = false;
    const auto listener = Platform::Delegate<>::FromFunction([&cleared] { cleared = true; });
    handler->OnEnemiesAllKilled.Add(listener);
    for (int frame = 0; frame < 3000 && !cleared; ++frame) {
        KillEnemies(level);
        if (!cleared) level.GetScene().Tick(FRAME);
    }
    handler->OnEnemiesAllKilled.Remove(listener);
}
/// The soldier walks into the finish.
inline void EnterFinish(Level& level) {
    SceneObject* finish = level.Object().Find("Finish");
    auto* trigger = finish ? dynamic_cast<TestFinishTrigger*>(finish->GetComponent<FinishTrigger>()) : nullptr;
    auto* collider = level.Character()->Object().GetComponent<Platform::SphereCollider>();
    if (trigger && collider) trigger->Enter(*collider);
}

/// Every event of a level, as short words in the order raised.
class LevelRecorder {
public:
    void Attach(Level& level) {
        level.OnLevelLoaded.Subscribe(this, &LevelRecorder::Loaded);
        level.OnLevelStarted.Subscribe(this, &LevelRecorder::Started);
        level.OnWaveBeginInCurrentZone.Subscribe(this, &LevelRecorder::Wave);
        level.OnZoneCleared.Subscribe(this, &LevelRecorder::Cleared);
        level.OnZoneCompleted.Subscribe(this, &LevelRecorder::ZoneCompleted);
        level.OnLevelWaitingForCompletion.Subscribe(this, &LevelRecorder::Waiting);
        level.OnLevelCompleted.Subscribe(this, &LevelRecorder::Completed);
        level.OnLevelLosing.Subscribe(this, &LevelRecorder::Losing);
    }
    std::vector<std::string> events;

private:
    void Loaded() { events.push_back("Loaded"); }
    void Started() { events.push_back("Started"); }
    void Wave(int n) { events.push_back("Wave" + std::to_string(n)); }
    void Cleared() { events.push_back("Cleared"); }
    void ZoneCompleted() { events.push_back("ZoneCompleted"); }
    void Waiting() { events.push_back("Waiting"); }
    void Completed() { events.push_back("Completed"); }
    void Losing(int n) { events.push_back("Losing" + std::to_string(n)); }
};

/// The main scene: screens, item manager, colour chooser, joystick, camera rig, level manager
/// and controller, created in that order (so their first frames run in that order). Each screen
/// has its panel group and the labels it writes; the chooser has three colour sets.
struct MainScene {
    GameScreen* game = nullptr;
    CompleteScreen* complete = nullptr;
    LosingScreen* losing = nullptr;
    CanvasGroupBased* counter = nullptr;
    ZeButton* gameRestart = nullptr;
    ZeButton* completeButton = nullptr;
    ZeButton* losingRestart = nullptr;
    Platform::Text* levelBanner = nullptr;
    Platform::Text* levelBesideBar = nullptr;
    Platform::Text* waveBanner = nullptr;
    Platform::Text* nextPositionBanner = nullptr;
    Platform::Text* helicopterBanner = nullptr;
    Platform::Text* coins = nullptr;
    Platform::Text* turrets = nullptr;
    Platform::Image* bar = nullptr;
    Platform::PanelGroup* flash = nullptr;
    Platform::Text* completeKills = nullptr;
    Platform::Text* losingKills = nullptr;
    InteractableItemsManager* items = nullptr;
    ColorManager* colors = nullptr;
    Platform::Joystick* joystick = nullptr;
    Platform::FollowCameraRig* camera = nullptr;
    LevelManager* manager = nullptr;
    MainController* controller = nullptr;
    /// Seconds the end screens wait before they fade in.
    static constexpr float END_SCREEN_DELAY = 0.5f;

    MainScene(Scene& scene, std::vector<Platform::TemplateRef> levels, bool debug = false, int debugLevel = 0) {
        SceneObject* ui = scene.CreateObject("UI");
        SceneUI* sceneUI = ui->AddComponent<SceneUI>();
        auto panel = [](SceneObject* o) { return o->AddComponent<Platform::PanelGroup>(); };
        auto label = [&](const char* name, SceneObject* parent) {
            return scene.CreateObject(name, parent)->AddComponent<Platform::Text>();
        };
        SceneObject* gameObject = scene.CreateObject("GameScreen", ui);
        game = gameObject->AddComponent<GameScreen>();
        game->SetCanvasGroup(panel(gameObject));
        gameRestart = scene.CreateObject("RestartButton", gameObject)->AddComponent<ZeButton>();
        SceneObject* counterObject = scene.CreateObject("ConstructionsCount", gameObject);
        counter = counterObject->AddComponent<CanvasGroupBased>();
        counter->SetCanvasGroup(panel(counterObject));
        SceneObject* flashObject = scene.CreateObject("DamageOverlay", gameObject);
        flash = panel(flashObject);
        flash->SetOpacity(0.0f);
        auto* overlay = flashObject->AddComponent<DamageOverlay>();
        overlay->SetCanvasGroup(flash);
        levelBanner = label("Level", gameObject);
        levelBesideBar = label("LevelBesideBar", gameObject);
        waveBanner = label("Wave", gameObject);
        nextPositionBanner = label("NextPosition", gameObject);
        helicopterBanner = label("Helicopter", gameObject);
        coins = label("Coins", gameObject);
        turrets = label("Turrets", counterObject);
        bar = scene.CreateObject("Bar", gameObject)->AddComponent<Platform::Image>();
        game->SetWidgets({overlay, levelBanner, nextPositionBanner, helicopterBanner, waveBanner, levelBesideBar, bar,
                          counter, turrets, coins, gameRestart});
        SceneObject* completeObject = scene.CreateObject("CompleteScreen", ui);
        complete = completeObject->AddComponent<CompleteScreen>();
        complete->SetCanvasGroup(panel(completeObject));
        completeButton = scene.CreateObject("CompleteButton", completeObject)->AddComponent<ZeButton>();
        complete->SetCompleteZeButton(completeButton);
        completeKills = label("Kills", completeObject);
        complete->SetKilledEnemiesCountText(completeKills);
        complete->SetShowDuration(END_SCREEN_DELAY);
        SceneObject* losingObject = scene.CreateObject("LosingScreen", ui);
        losing = losingObject->AddComponent<LosingScreen>();
        losing->SetCanvasGroup(panel(losingObject));
        losingRestart = scene.CreateObject("RestartButton", losingObject)->AddComponent<ZeButton>();
        losing->SetRestartZeButton(losingRestart);
        losingKills = label("Kills", losingObject);
        losing->SetKilledEnemiesCountText(losingKills);
        losing->SetShowDuration(END_SCREEN_DELAY);
        sceneUI->SetScreens(game, complete, losing);

        items = scene.CreateObject("Items")->AddComponent<InteractableItemsManager>();
        colors = scene.CreateObject("Colors")->AddComponent<ColorManager>();
        colors->SetColorSets({ColorSet{Platform::Material(Platform::Color{1, 0, 0, 1})},
                              ColorSet{Platform::Material(Platform::Color{0, 1, 0, 1})},
                              ColorSet{Platform::Material(Platform::Color{0, 0, 1, 1})}});
        joystick = scene.CreateObject("Joystick")->AddComponent<Platform::Joystick>();
        camera = scene.CreateObject("Camera")->AddComponent<Platform::FollowCameraRig>();
        SceneObject* parent = scene.CreateObject("Levels");
        parent->SetPosition(Vec3(5.0f, 0.0f, -3.0f));
        manager = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
        manager->SetLevels(std::move(levels));
        manager->SetLevelParent(parent);
        manager->SetDebug(debug);
        manager->SetDebugLevel(debugLevel);
        controller = scene.CreateObject("Controller")->AddComponent<MainController>();
        controller->Link({sceneUI, manager, joystick, camera, items});
    }
    Level& CurrentLevel() const { return *manager->CurrentLevel(); }
};

/// Every show and hide of the screens and the turret counter, heard through their
/// OnEnableAll, as "Name true" / "Name false" in the order raised.
class ScreenRecorder {
public:
    explicit ScreenRecorder(const MainScene& main) {
        Hear(*main.game, "GameScreen");
        Hear(*main.counter, "ConstructionsCount");
        Hear(*main.complete, "CompleteScreen");
        Hear(*main.losing, "LosingScreen");
    }
    std::vector<std::string> lines;

private:
    void Hear(CanvasGroupBased& panel, std::string name) {
        panel.OnEnableAll.Add(Platform::Delegate<bool>::FromFunction(
            [this, name](bool shown) { lines.push_back(name + (shown ? " true" : " false")); }));
    }
};

/// What the item manager was asked for, in order (it still notes its requests in the journal).
inline std::vector<std::string> ItemRequests() { return PlaceholderJournal::Lines(); }

}  // namespace FlowTest
