#pragma once
// What the automatic player decides, apart from how it is carried out: the runner reads the scene
// into a view (what a person sees on the screen: the soldier, the sites and their items, the
// enemies, the barrels, the end screens' buttons) and the policy answers with intents (hold the
// stick one way or let go of it, tap these buttons after a delay). The policy touches no scene,
// so one situation can be set up and its answer checked on its own.
//
// Its skill (0..3) sets how often it looks, how near an enemy may come before it steps away,
// whether it walks at all in a fight, buys upgrades and which turret types it builds, and at the
// top skill what a player who knows the game does (the runners are not stepped away from, a post
// among the turrets between fights). All its randomness comes from one generator seeded by the
// run, drawn in a fixed order, so one seed gives one run.
#include <random>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayOptions.h"
#include "platform/Math.h"
#include "turrets/ConstructionType.h"

namespace App {

/// The walkable ground, as the policy asks about it.
class WalkMap {
public:
    virtual ~WalkMap() = default;
    /// The corners of a path from `from` to `to`; false when there is none.
    virtual bool FindPath(const Platform::Vec3& from, const Platform::Vec3& to,
                          std::vector<Platform::Vec3>& corners) const = 0;
    /// The nearest walkable point to `point`; false when none is near.
    virtual bool SamplePosition(const Platform::Vec3& point, Platform::Vec3& onMesh) const = 0;
};

/// A button on the screen: `id` names it to the runner (-1: none there).
struct ButtonView {
    int id = -1;
    bool interactable = false;
    bool Usable() const { return id >= 0 && interactable; }
};

/// A turret site of the level, and its build item when one is shown.
struct SiteView {
    int key = 0;  // names the site through a level; no other site of the level has it
    Platform::Vec3 position{0.0f};
    bool activated = false;
    bool deactivated = false;
    bool upgrading = false;  // building or upgrading
    bool entered = false;    // the soldier stands in its reach
    bool itemShown = false;
    Gameplay::ConstructionType itemType = Gameplay::ConstructionType::First;
    std::string itemLine;  // what the item says of the type on offer ("CANNON · SLOW · SPLASH")
    ButtonView choose;
    ButtonView next;  // to the next type
};

/// An upgrade item on the screen, and the built site it upgrades.
struct UpgradeView {
    Platform::Vec3 position{0.0f};
    bool entered = false;
    bool deactivated = false;
    bool upgrading = false;
    bool hasUpgrades = false;
    int price = 0;
    bool shown = false;
    ButtonView upgrade;
};

struct EnemyView {
    Platform::Vec3 position{0.0f};
    bool alive = true;
    /// Runs faster than the soldier walks (a runner's long legs say so): no step gets away from it.
    bool outpaces = false;
};

/// The level as a person sees it at one look.
struct FieldView {
    double now = 0.0;
    Platform::Vec3 soldier{0.0f};
    int health = 100;
    float attackRange = 0.0f;
    bool barrelAttackRequired = false;
    /// Every zone is done: the way to the finish is open.
    bool pastLastZone = false;
    bool hasFinish = false;
    Platform::Vec3 finish{0.0f};
    int coins = 0;
    /// Sites that may be built now; the sites of the level's current zone in its own order.
    int sitesAllowed = 0;
    std::vector<SiteView> sites;
    /// In the screen's order.
    std::vector<UpgradeView> upgrades;
    std::vector<EnemyView> enemies;
    std::vector<Platform::Vec3> barrels;
    /// The current zone's portals, where its enemies come from.
    std::vector<Platform::Vec3> portals;
    const WalkMap* map = nullptr;
};

/// The buttons of the end screens that can be tapped now.
struct EndScreensView {
    ButtonView next;     // the complete screen's continue
    ButtonView restart;  // the losing screen's restart
};

/// What the player does after a look.
struct Intents {
    enum class Stick { Keep, Release, Steer };
    Stick stick = Stick::Keep;
    /// Which way to hold the stick (world axes, on the ground) when `stick` is Steer.
    Platform::Vec3 direction{0.0f};
    struct Tap {
        int button = -1;
        double delay = 0.0;  // seconds from now
    };
    std::vector<Tap> taps;
};

class AutoPlayPolicy {
public:
    /// `screenReading`: seconds between an end screen being ready and the tap, on top of the
    /// reaction time.
    AutoPlayPolicy(int skill, std::uint32_t seed, double screenReading = AutoPlayOptions{}.screenReadingSeconds);

    /// The game was started afresh: look at once.
    void GameStarted();
    /// A level (or its new attempt) was loaded: the site plans of the last one are forgotten.
    void LevelLoaded();

    /// On an end screen, every frame.
    Intents OnEndScreens(const EndScreensView& view) const;
    /// True when the player looks at the level again at `now` (its reaction time has passed).
    bool Looks(double now) const { return now + 1e-9 >= nextDecision; }
    /// One look at the level; the next comes a reaction time later.
    Intents InLevel(const FieldView& view);

    /// Seconds between looks at the screen, on average.
    double Reaction() const;

private:
    struct SitePlan {
        int site = -1;  // SiteView::key
        Gameplay::ConstructionType type = Gameplay::ConstructionType::First;
        int steps = 0;  // taps on the item's next-type button
    };

    void Decide(const FieldView& view, Intents& out);
    void WalkTo(const FieldView& view, const Platform::Vec3& goal, float closeEnough, Intents& out);
    const SiteView* NextSiteToBuild(const FieldView& view) const;
    void BuildAt(const FieldView& view, const SiteView& site, Intents& out);
    bool TryBuild(const SiteView& site, Intents& out);
    SitePlan& PlanFor(const SiteView& site);
    bool TryUpgrade(const FieldView& view, Intents& out);
    bool EvadeEnemies(const FieldView& view, Intents& out);
    bool HoldBarrelDistance(const FieldView& view, Intents& out);
    bool TakePost(const FieldView& view, Intents& out);

    int skill;
    double screenReading;
    std::mt19937 rng;
    double nextDecision = 0.0;
    std::vector<Platform::Vec3> path;
    std::vector<SitePlan> sitePlans;  // the type each site of the level is to get
    Platform::Vec3 progressMark{0.0f};  // where the soldier last made headway, and when
    double progressTime = 0.0;
    double detourUntil = -1.0;
    float detourSign = 1.0f;
    bool evading = false;  // stepping away from enemies, from evadeFrom at evadeTime
    Platform::Vec3 evadeFrom{0.0f};
    float evadeNearest = 0.0f;  // metres to the nearest enemy then
    double evadeTime = 0.0;
    double standUntil = -1.0;  // pinned or outrun: no step away before then
    bool standingOutOutrun = false;  // the stand is against chasers that kept up...
    int standThreats = 0;            // ...this many of them
    bool stepOut = false;  // walking out of a site's reach to come in again
    int idleAtSite = 0;    // looks at a site whose item did not show
    int walkOntoSite = -1;  // SiteView::key of a site that says he is in it while he is far off
};

}  // namespace App
