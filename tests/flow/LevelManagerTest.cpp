/*
 * Drives the level manager through loads, wins, losses and restarts, and checks which list entry
 * comes next, what is stored under CurrentLevelNumber and which level events are passed on. The
 * fixture sets up a manager with a list of named levels and a recorder on its events; a load
 * followed by one tick runs the level's first frame, and key presses or played-out zones then end
 * it. Tests that walk a table with preferences of their own build a separate scene and services
 * per case.
 */
#include <gtest/gtest.h>

#include "FlowFixture.h"

using namespace FlowTest;

namespace {

/// Level whose first frame runs twice, so that it announces its load twice.
class DoubleLoadLevel : public Level {
protected:
    void Start() override {
        Level::Start();
        Level::Start();
    }
};

/// A level whose first site stands off the soldier's start and hears him come in by its trigger.
class ListeningSiteLevel : public LevelTemplate {
public:
    using LevelTemplate::LevelTemplate;
    SceneObject* Build(Scene& scene, SceneObject* parent) const override {
        SceneObject* root = LevelTemplate::Build(scene, parent);
        SceneObject* site = root->Find("Zone 0/Site 0");
        // The offset of 5 against the radius of 1.5 set below leaves 3.5 units between the
        // parent's origin and the edge of the trigger, so a soldier is heard only after a test
        // moves him in.
        site->SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));
        auto* trigger = site->AddComponent<Platform::SphereCollider>();
        trigger->SetIsTrigger(true);
        trigger->SetRadius(1.5f);
        site->GetComponent<Construction>()->SetInteractionTrigger(trigger);
        return root;
    }
};

struct ManagerRecorder {
    Platform::MemoryPreferenceStore* preferences = nullptr;
    std::vector<std::string> events;
    // Stays -1 until a completion finds a saved index, and returns to -1 if one finds none; real
    // indices start at 0.
    int savedIndexAtCompletion = -1;
    void Completed() {
        events.push_back("Completed");
        // Read inside the handler and from the saved values: a look after the event would pass
        // even if the manager announced first and saved later.
        const auto it = preferences->Saved().find("CurrentLevelNumber");
        savedIndexAtCompletion = it == preferences->Saved().end() ? -1 : it->second;
    }
    void NotPassed(int count) { events.push_back("NotPassed" + std::to_string(count)); }
    void Loaded() { events.push_back("Loaded"); }
};

// A list of `count` levels named "Level 0", "Level 1", ... built from `base`.
std::vector<Platform::TemplateRef> MakeLevels(int count, const LevelPlan& base = {}) {
    std::vector<Platform::TemplateRef> levels;
    for (int i = 0; i < count; ++i) {
        LevelPlan plan = base;
        // Replaces whatever name the base plan carries; tests tell entries apart by this name, and
        // its number equals the zero-based index in the list.
        plan.name = "Level " + std::to_string(i);
        levels.push_back(MakeLevel(plan));
    }
    return levels;
}

class LevelManagerTest : public ::testing::Test, public FlowTestBase {
protected:
    // Wires list, parent, debug settings and listeners before the first tick, so the manager's
    // first frame already finds them. That frame loads nothing: a test has to ask for a level, and
    // may still change the list or the preferences before it does.
    void Make(int count, bool debug = false, int debugLevel = 0, LevelPlan base = {}) {
        const std::vector<Platform::TemplateRef> levels = MakeLevels(count, base);
        parent = scene.CreateObject("Levels");
        // Away from the origin, so that a level placed without regard to its parent can be told
        // apart from one put in the right spot.
        parent->SetPosition(Vec3(2.0f, 1.0f, 3.0f));
        manager = scene.CreateObject("LevelManager")->AddComponent<LevelManager>();
        manager->SetLevels(levels);
        manager->SetLevelParent(parent);
        manager->SetDebug(debug);
        manager->SetDebugLevel(debugLevel);
        recorder.preferences = services.preferences.get();
        manager->OnLevelCompleted.Subscribe(&recorder, &ManagerRecorder::Completed);
        manager->OnLevelNotPassed.Subscribe(&recorder, &ManagerRecorder::NotPassed);
        manager->OnLevelLoaded.Subscribe(&recorder, &ManagerRecorder::Loaded);
        Tick();
    }
    /// Loads (by `load`), lets the level's first frame run and returns the entry's name.
    std::string Load(void (LevelManager::*load)() = &LevelManager::LoadLevel) {
        (manager->*load)();
        // The load announcement comes from the level's own first frame, so Loaded would be missing
        // from the events without this tick.
        Tick();
        return manager->CurrentLevel() ? manager->CurrentLevel()->Object().Name() : "none";
    }

    SceneObject* parent = nullptr;
    LevelManager* manager = nullptr;
    ManagerRecorder recorder;
};

TEST_F(LevelManagerTest, FreshInstallationLoadsTheFirstEntryUnderTheParent) {
    Make(3);
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_EQ(Load(), "Level 0");
    EXPECT_EQ(manager->CurrentLevel()->Object().Parent(), parent);
    EXPECT_EQ(manager->CurrentLevel()->Object().Position(), parent->Position());
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Loaded"}));
}

TEST_F(LevelManagerTest, PlayOrderRunsTheFirstEntryOnceThenRoundsFromTheSecond) {
    struct Case {
        int entries;
        std::vector<std::string> loads;
        std::vector<int> stored;
    };
    // Finishing entry 3 of four stores 1, not 0, so Level 0 does not return; with two entries the
    // same rule stores 1 after each win and Level 1 repeats.
    const std::vector<Case> cases = {
        {4, {"Level 0", "Level 1", "Level 2", "Level 3", "Level 1", "Level 2", "Level 3"}, {1, 2, 3, 1, 2, 3}},
        {2, {"Level 0", "Level 1", "Level 1", "Level 1", "Level 1", "Level 1", "Level 1"}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        FlowTestBase fresh;
        Scene local;
        // A scene per case, so that each starts from a fresh installation.
        const std::vector<Platform::TemplateRef> levels = MakeLevels(c.entries);
        LevelManager* m = local.CreateObject("LevelManager")->AddComponent<LevelManager>();
        m->SetLevels(levels);
        ManagerRecorder rec;
        rec.preferences = fresh.services.preferences.get();
        m->OnLevelCompleted.Subscribe(&rec, &ManagerRecorder::Completed);
        auto tick = [&] {
            local.Tick(FRAME);
            fresh.services.keyboard->EndFrame();
        };
        std::vector<std::string> loads;
        std::vector<int> stored;
        for (int round = 0; round < 7; ++round) {
            m->LoadLevel();
            tick();
            loads.push_back(m->CurrentLevel()->Object().Name());
            // The seventh level is only loaded, which leaves six completions and makes the save
            // count below one per win, with none caused by loading.
            if (round == 6) break;
            fresh.services.keyboard->Press(Platform::Key::Space);
            tick();
            stored.push_back(fresh.SavedValue("CurrentLevelNumber"));
            // Written and saved before the completion is announced.
            EXPECT_EQ(rec.savedIndexAtCompletion, stored.back());
        }
        EXPECT_EQ(loads, c.loads) << c.entries << " entries";
        EXPECT_EQ(stored, c.stored) << c.entries << " entries";
        EXPECT_EQ(fresh.services.preferences->SaveCount(), 6);
    }
}

TEST_F(LevelManagerTest, DebugModeAlwaysPlaysTheDebugLevelAndNeverStores) {
    Make(4, true, 2);
    EXPECT_EQ(Load(), "Level 2");
    Press(Platform::Key::Space);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Loaded", "Completed"}));
    EXPECT_EQ(Load(), "Level 2");
    EXPECT_EQ(Load(&LevelManager::RestartLevel), "Level 2");
    EXPECT_EQ(Load(&LevelManager::ChangeLevel), "Level 2");
    Press(Platform::Key::Space);
    EXPECT_FALSE(services.preferences->HasKey("CurrentLevelNumber"));
    EXPECT_EQ(services.preferences->SaveCount(), 0);
}

TEST_F(LevelManagerTest, ALossWritesNothingAndTheReloadBringsTheSameEntry) {
    Make(4);
    // Set after the manager's first frame and still honoured, because the load reads the stored
    // index. SetInt does not count as a save, so the count of 0 below speaks for the manager
    // alone.
    services.preferences->SetInt("CurrentLevelNumber", 2);
    EXPECT_EQ(Load(), "Level 2");
    Level& level = *manager->CurrentLevel();
    BuildTurrets(level, 0);
    KillEnemies(level);  // both enemies of the only zone
    level.Character()->SetDamage(Character::MAX_HEALTH);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Loaded", "NotPassed2"}));
    EXPECT_EQ(services.preferences->SaveCount(), 0);
    EXPECT_EQ(Stored("CurrentLevelNumber"), 2);
    EXPECT_EQ(Load(&LevelManager::RestartLevel), "Level 2");
    Press(Platform::Key::Backspace);
    EXPECT_EQ(Load(), "Level 2");
}

TEST_F(LevelManagerTest, AReloadAfterACompletionBringsTheNextEntryByAnyOperation) {
    // A win moves the index on at once, not at the next load, so RestartLevel after it brings
    // Level 1 rather than repeating Level 0.
    const std::vector<void (LevelManager::*)()> reloads = {&LevelManager::LoadLevel, &LevelManager::RestartLevel,
                                                            &LevelManager::ChangeLevel};
    for (auto reload : reloads) {
        FlowTestBase fresh;
        services = fresh.services;
        Scene local;
        LevelManager* m = local.CreateObject("LevelManager")->AddComponent<LevelManager>();
        const std::vector<Platform::TemplateRef> levels = MakeLevels(3);
        m->SetLevels(levels);
        m->LoadLevel();
        local.Tick(FRAME);
        fresh.services.keyboard->Press(Platform::Key::Space);
        local.Tick(FRAME);
        fresh.services.keyboard->EndFrame();
        (m->*reload)();
        local.Tick(FRAME);
        EXPECT_EQ(m->CurrentLevel()->Object().Name(), "Level 1");
    }
}

TEST_F(LevelManagerTest, TheOldLevelIsDestroyedByTheNextLoad) {
    Make(2);
    Load();
    // A Ref turns false when its object is destroyed, so it can be asked after the reload, when a
    // plain pointer would dangle.
    const Platform::Ref<SceneObject> first(&manager->CurrentLevel()->Object());
    Load(&LevelManager::RestartLevel);
    EXPECT_FALSE(first);
    EXPECT_EQ(scene.FindObjectsOfType<Level>().size(), 1u);
}

// The soldier who fell on a site is still there, dead, in the frame the restarted level comes:
// its site at that spot must not take him in, for no one would ever tell it he went.
TEST_F(LevelManagerTest, TheNewLevelsSitesDoNotHearTheOldLevelsSoldier) {
    Make(2);
    manager->SetLevels({std::make_shared<ListeningSiteLevel>(LevelPlan{}), std::make_shared<ListeningSiteLevel>(LevelPlan{})});
    Load();
    Level& first = *manager->CurrentLevel();
    first.Character()->Object().SetPosition(SiteOf(first, 0, 0)->Object().Position());
    Tick(3);
    // Stops here if he was not heard, since the check on the second level would then pass without
    // proving anything.
    ASSERT_TRUE(SiteOf(first, 0, 0)->Entered());
    first.Character()->SetDamage(Character::MAX_HEALTH);

    Load(&LevelManager::RestartLevel);
    Tick(3);
    // Looked up again because the reload destroys the level that first refers to.
    Level& second = *manager->CurrentLevel();
    Construction* site = SiteOf(second, 0, 0);
    EXPECT_FALSE(site->Entered());
    // Its own soldier coming in is heard.
    second.Character()->Object().SetPosition(site->Object().Position());
    Tick(3);
    EXPECT_TRUE(site->Entered());
}

TEST_F(LevelManagerTest, OnlyTheFirstLoadAnnouncementIsRelayed) {
    LevelPlan plan;
    plan.makeLevel = [](SceneObject& root) -> Level* { return root.AddComponent<DoubleLoadLevel>(); };
    Make(2, false, 0, plan);
    Load();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"Loaded"}));
}

TEST_F(LevelManagerTest, OnlyTheFirstEndEventOfALevelIsRelayed) {
    struct Case {
        std::vector<Platform::Key> keys;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {{Platform::Key::Space, Platform::Key::Space}, {"Completed"}},
        {{Platform::Key::Space, Platform::Key::Backspace}, {"Completed"}},
        {{Platform::Key::Backspace, Platform::Key::Space}, {"NotPassed0"}},
        {{Platform::Key::Backspace, Platform::Key::Backspace}, {"NotPassed0"}},
    };
    Make(3);
    for (const Case& c : cases) {
        // Gives the case a level that has not ended yet, whatever the last case did; the events
        // are cleared only afterwards, so the Loaded of this load drops out too.
        Load(&LevelManager::RestartLevel);
        recorder.events.clear();
        for (Platform::Key key : c.keys) Press(key);
        EXPECT_EQ(recorder.events, c.expected);
    }
    // Completed twice across the table, stored each time exactly once.
    EXPECT_EQ(services.preferences->SaveCount(), 2);
}

TEST_F(LevelManagerTest, AStoredIndexBeyondAShortenedListIsRepaired) {
    struct Case {
        int entries;
        int stored;
        std::string loads;
    };
    // Valid indices for three entries are 0 to 2, so 3 is the first one beyond and -2 lies below.
    // An index out of range falls back to 1, the start of the repeating round, or to 0 when the
    // list has a single entry.
    const std::vector<Case> cases = {{3, 7, "Level 1"}, {3, 3, "Level 1"}, {1, 5, "Level 0"}, {3, -2, "Level 1"}};
    for (const Case& c : cases) {
        FlowTestBase fresh;
        services = fresh.services;
        fresh.services.preferences->SetInt("CurrentLevelNumber", c.stored);
        Scene local;
        LevelManager* m = local.CreateObject("LevelManager")->AddComponent<LevelManager>();
        const std::vector<Platform::TemplateRef> levels = MakeLevels(c.entries);
        m->SetLevels(levels);
        m->LoadLevel();
        local.Tick(FRAME);
        EXPECT_EQ(m->CurrentLevel()->Object().Name(), c.loads);
        const int repaired = c.entries > 1 ? 1 : 0;
        EXPECT_EQ(fresh.SavedValue("CurrentLevelNumber"), repaired);
        const auto& lines = fresh.services.log->Lines();
        const auto named = std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            // The trailing space ends the number, so a search for 3 would not match 30.
            return line.find("Level index " + std::to_string(c.stored) + " ") != std::string::npos;
        });
        EXPECT_EQ(named, 1) << "stored " << c.stored;
    }
}

TEST_F(LevelManagerTest, AOneEntryListPlaysItsEntryAgainAfterCompletion) {
    Make(1);
    EXPECT_EQ(Load(), "Level 0");
    // The next index would be 1, outside a list of one, so 0 is stored; the empty log below shows
    // that the following load had nothing to correct.
    Press(Platform::Key::Space);
    EXPECT_EQ(SavedValue("CurrentLevelNumber"), 0);
    EXPECT_EQ(Load(), "Level 0");
    EXPECT_TRUE(services.log->Lines().empty());
}

TEST_F(LevelManagerTest, AnEmptyListLoadsNothing) {
    Make(0);
    manager->LoadLevel();
    manager->RestartLevel();
    Tick();
    EXPECT_EQ(manager->CurrentLevel(), nullptr);
    EXPECT_TRUE(recorder.events.empty());
}

}  // namespace
