// The automatic player's decisions, one situation at a time: a view of a level as the runner
// would read it, and the intents the policy answers with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/frontend/AutoPlayPolicy.h"

namespace {

using App::ButtonView;
using App::FieldView;
using App::Intents;
using Platform::Vec3;
using Stick = Intents::Stick;

// Open ground: every path is the straight line, every point is walkable.
class OpenGround : public App::WalkMap {
public:
    bool FindPath(const Vec3& from, const Vec3& to, std::vector<Vec3>& corners) const override {
        corners = {from, to};
        return true;
    }
    bool SamplePosition(const Vec3& point, Vec3& onMesh) const override {
        onMesh = point;
        return true;
    }
};

const OpenGround OPEN;

// Open ground east of a wall half a metre west of the origin.
class WalledToTheWest : public OpenGround {
public:
    bool SamplePosition(const Vec3& point, Vec3& onMesh) const override {
        onMesh = Vec3(std::max(point.x, -0.5f), point.y, point.z);
        return true;
    }
};
const WalledToTheWest WALLED;
constexpr int CHOOSE = 0, NEXT = 1, UPGRADE = 2;

// The soldier at the origin in a fight: every site of the zone built, no one near.
FieldView Fight() {
    FieldView v;
    v.now = 0.5;  // too soon for a walk to count as stuck
    v.attackRange = 8.0f;
    v.coins = 20;
    v.map = &OPEN;
    return v;
}

App::SiteView SiteAt(Vec3 position) {
    App::SiteView s;
    s.position = position;
    return s;
}

// An unbuilt site the soldier stands in, its item showing the first type.
FieldView AtSite(bool chooseOpen, bool nextOpen) {
    FieldView v = Fight();
    v.sitesAllowed = 1;
    App::SiteView s = SiteAt({0, 0, 0.2f});
    s.entered = s.itemShown = true;
    s.choose = ButtonView{CHOOSE, chooseOpen};
    s.next = ButtonView{NEXT, nextOpen};
    v.sites.push_back(s);
    return v;
}

// A built site with an upgrade on offer, 6 m behind the soldier.
FieldView WithUpgrade(int price, bool entered) {
    FieldView v = Fight();
    App::UpgradeView u;
    u.position = {0, 0, -6};
    u.entered = entered;
    u.hasUpgrades = u.shown = true;
    u.price = price;
    u.upgrade = ButtonView{UPGRADE, true};
    v.upgrades.push_back(u);
    return v;
}

// A turret built where the soldier stands, a portal 15 m ahead, nothing to buy.
FieldView WithPost() {
    FieldView v = Fight();
    v.coins = 0;
    v.sitesAllowed = 1;
    v.sites = {SiteAt({0, 0, 0})};
    v.sites[0].activated = true;
    v.portals = {{0, 0, 15}};
    return v;
}

struct Case {
    const char* name;
    int skill;
    std::function<FieldView()> view;
    Stick stick;
    Vec3 towards;  // with Steer: the way the stick is held
    std::vector<int> taps;
};

const Case CASES[] = {
    {"past the last zone it walks to the finish", 2,
     [] {
         FieldView v = Fight();
         v.pastLastZone = v.hasFinish = true;
         v.finish = {10, 0, 0};
         return v;
     },
     Stick::Steer, {1, 0, 0}, {}},
    {"on the finish it lets go of the stick", 2,
     [] {
         FieldView v = Fight();
         v.pastLastZone = v.hasFinish = true;
         v.finish = {0.05f, 0, 0};
         return v;
     },
     Stick::Release, {}, {}},
    {"an unbuilt site is walked to", 0,
     [] {
         FieldView v = Fight();
         v.sitesAllowed = 1;
         v.sites = {SiteAt({0, 0, 5})};
         return v;
     },
     Stick::Steer, {0, 0, 1}, {}},
    {"a site that says he is in it while he stands 9 m off (a given-up attempt's soldier left it so) is walked onto", 2,
     [] {
         FieldView v = Fight();
         v.sitesAllowed = 1;
         v.sites = {SiteAt({0, 0, 9})};
         v.sites[0].entered = true;
         return v;
     },
     Stick::Steer, {0, 0, 1}, {}},
    {"the nearer of two unbuilt sites comes first", 2,
     [] {
         FieldView v = Fight();
         v.sitesAllowed = 2;
         v.sites = {SiteAt({0, 0, 9}), SiteAt({-4, 0, 0})};
         v.sites[1].key = 1;
         return v;
     },
     Stick::Steer, {-1, 0, 0}, {}},
    {"no site is walked to while another is being built", 2,
     [] {
         FieldView v = Fight();
         v.sitesAllowed = 2;
         v.sites = {SiteAt({0, 0, 9}), SiteAt({-4, 0, 0})};
         v.sites[0].upgrading = true;
         return v;
     },
     Stick::Release, {}, {}},
    {"no site is walked to once the zone's allowance is built", 2,
     [] {
         FieldView v = Fight();
         v.sitesAllowed = 1;
         v.sites = {SiteAt({0, 0, 9}), SiteAt({-4, 0, 0})};
         v.sites[0].activated = true;
         return v;
     },
     Stick::Release, {}, {}},
    {"standing in a site whose item shows the first type, it chooses", 1, [] { return AtSite(true, true); },
     Stick::Release, {}, {CHOOSE}},
    {"a site that opens its choose button only on the other type is stepped on", 1,
     [] { return AtSite(false, true); }, Stick::Release, {}, {NEXT}},
    {"skill 3 steps on from a type whose line tells no burst", 3,
     [] {
         FieldView v = AtSite(true, true);
         v.sites[0].itemLine = "GUN \xC2\xB7 FAST \xC2\xB7 ONE TARGET";
         return v;
     },
     Stick::Release, {}, {NEXT}},
    {"...and builds the one whose line says SPLASH", 3,
     [] {
         FieldView v = AtSite(true, true);
         v.sites[0].itemType = Gameplay::ConstructionType::Second;
         v.sites[0].itemLine = "CANNON \xC2\xB7 SLOW \xC2\xB7 SPLASH";
         return v;
     },
     Stick::Release, {}, {CHOOSE}},
    {"two enemies pressing him are stepped away from", 2,
     [] {
         FieldView v = Fight();
         v.enemies = {{{1, 0, 0.3f}, true}, {{1, 0, -0.3f}, true}};
         return v;
     },
     Stick::Steer, {-1, 0, 0}, {}},
    {"two runners (faster than he walks) pressing him are stepped away from at skill 2", 2,
     [] {
         FieldView v = Fight();
         v.enemies = {{{1, 0, 0.3f}, true, true}, {{1, 0, -0.3f}, true, true}};
         return v;
     },
     Stick::Steer, {-1, 0, 0}, {}},
    {"...and shot down standing at skill 3, which knows no step gets away from them", 3,
     [] {
         FieldView v = Fight();
         v.coins = 0;
         v.enemies = {{{1, 0, 0.3f}, true, true}, {{1, 0, -0.3f}, true, true}};
         return v;
     },
     Stick::Release, {}, {}},
    {"at skill 3 a runner beside a grunt leaves one enemy he can step away from: he stands", 3,
     [] {
         FieldView v = Fight();
         v.coins = 0;
         v.enemies = {{{1, 0, 0.3f}, true, true}, {{1, 0, -0.3f}, true, false}};
         return v;
     },
     Stick::Release, {}, {}},
    {"a lone enemy is shot down standing while the soldier is fit", 3,
     [] {
         FieldView v = Fight();
         v.coins = 0;
         v.enemies = {{{1, 0, 0}, true}};
         return v;
     },
     Stick::Release, {}, {}},
    {"hurt, the soldier steps away from a lone enemy too", 3,
     [] {
         FieldView v = Fight();
         v.health = 50;
         v.enemies = {{{1, 0, 0}, true}};
         return v;
     },
     Stick::Steer, {-1, 0, 0}, {}},
    {"a step away never runs into a wall: with the wall behind him he steps aside", 2,
     [] {
         FieldView v = Fight();
         v.map = &WALLED;
         v.enemies = {{{1, 0, 0.3f}, true}, {{1, 0, -0.3f}, true}};
         return v;
     },
     Stick::Steer, {0, 0, 0}, {}},
    {"standing still, skill 0 lets enemies come", 0,
     [] {
         FieldView v = Fight();
         v.enemies = {{{1, 0, 0.3f}, true}, {{1, 0, -0.3f}, true}};
         return v;
     },
     Stick::Release, {}, {}},
    {"a killed enemy is not stepped away from", 2,
     [] {
         FieldView v = Fight();
         v.coins = 0;
         v.enemies = {{{1, 0, 0}, false}};
         return v;
     },
     Stick::Release, {}, {}},
    {"a barrel out of reach is walked towards", 2,
     [] {
         FieldView v = Fight();
         v.barrelAttackRequired = true;
         v.barrels = {{20, 0, 0}};
         return v;
     },
     Stick::Steer, {1, 0, 0}, {}},
    {"a barrel in reach and out of its blast is shot standing", 2,
     [] {
         FieldView v = Fight();
         v.barrelAttackRequired = true;
         v.barrels = {{6, 0, 0}};
         return v;
     },
     Stick::Release, {}, {}},
    {"a barrel too near is backed away from", 2,
     [] {
         FieldView v = Fight();
         v.barrelAttackRequired = true;
         v.barrels = {{1, 0, 0}};
         return v;
     },
     Stick::Steer, {-1, 0, 0}, {}},
    {"in a lull an affordable upgrade is walked to", 2, [] { return WithUpgrade(10, false); }, Stick::Steer,
     {0, 0, -1}, {}},
    {"at the upgrade's site it is bought", 2, [] { return WithUpgrade(10, true); }, Stick::Release, {}, {UPGRADE}},
    {"an upgrade dearer than the coins is left", 2, [] { return WithUpgrade(30, false); }, Stick::Release, {}, {}},
    {"an enemy within 9 m keeps the soldier from an upgrade", 2,
     [] {
         FieldView v = WithUpgrade(10, false);
         v.enemies = {{{6, 0, 0}, true}};
         return v;
     },
     Stick::Release, {}, {}},
    {"skill 1 never upgrades", 1, [] { return WithUpgrade(10, false); }, Stick::Release, {}, {}},
    {"between fights skill 3 takes a post among its turrets, clear of them and away from the portal", 3,
     [] { return WithPost(); }, Stick::Steer, {0, 0, -1}, {}},
    {"skill 2 waits where it stands", 2, [] { return WithPost(); }, Stick::Release, {}, {}},
    {"no post is walked to with an enemy near: he stands and shoots", 3,
     [] {
         FieldView v = WithPost();
         v.enemies = {{{0, 0, 5}, true}};
         return v;
     },
     Stick::Release, {}, {}},
};

TEST(AutoPlayPolicyTest, EachSituationGetsItsIntents) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        App::AutoPlayPolicy policy(c.skill, 1);
        const Intents out = policy.InLevel(c.view());
        EXPECT_EQ(out.stick, c.stick);
        if (c.stick == Stick::Steer && out.stick == Stick::Steer) {
            const Vec3 way = glm::normalize(out.direction);
            if (glm::length(c.towards) > 0.0f) EXPECT_GT(glm::dot(way, c.towards), 0.95f);
            else EXPECT_LT(std::abs(way.x), 0.5f);  // along the wall, not into it
        }
        std::vector<int> taps;
        for (const Intents::Tap& t : out.taps) {
            taps.push_back(t.button);
            EXPECT_DOUBLE_EQ(t.delay, policy.Reaction());
        }
        EXPECT_EQ(taps, c.taps);
    }
}

// Pressed into a place he cannot leave, the soldier stops walking (walking he never fires) and
// stands to shoot a while before he tries to step away again.
TEST(AutoPlayPolicyTest, PinnedItStandsAndShoots) {
    App::AutoPlayPolicy policy(3, 1);
    FieldView v = Fight();
    v.enemies = {{{1, 0, 0.3f}, true}, {{1, 0, -0.3f}, true}};
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Steer);
    v.now += 0.1;  // too soon to judge the step
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Steer);
    v.now += 0.3;  // he has not moved
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Release);
    v.now += 1.0;
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Release);
    v.now += 1.0;  // the stand is over
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Steer);
}

// An enemy that keeps up with him (a runner is faster) is not run from for ever: hurt, the
// soldier steps away once, then stands to shoot it; when more come, he steps away again.
TEST(AutoPlayPolicyTest, OutrunItStandsUntilMoreCome) {
    App::AutoPlayPolicy policy(3, 1);
    FieldView v = Fight();
    v.health = 50;
    v.enemies = {{{1.5f, 0, 0}, true}};
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Steer);
    v.now += 0.35;
    v.soldier = {-1.0f, 0, 0};  // he gained ground, and so did the enemy
    v.enemies = {{{0.5f, 0, 0}, true}};
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Release);
    v.now += 0.2;
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Release);
    v.now += 0.2;
    v.enemies.push_back({{-1.0f, 0, 1.2f}, true});  // a second one: a crowd is not stood in
    EXPECT_EQ(policy.InLevel(v).stick, Stick::Steer);
}

TEST(AutoPlayPolicyTest, ItLooksAgainOnlyAfterItsReactionTime) {
    for (int skill = 0; skill <= 3; ++skill) {
        SCOPED_TRACE(skill);
        App::AutoPlayPolicy policy(skill, 7);
        FieldView v = Fight();
        EXPECT_TRUE(policy.Looks(v.now));
        policy.InLevel(v);
        EXPECT_FALSE(policy.Looks(v.now + 0.79 * policy.Reaction()));
        EXPECT_TRUE(policy.Looks(v.now + 1.2 * policy.Reaction()));
        policy.GameStarted();  // a fresh game is looked at at once
        EXPECT_TRUE(policy.Looks(0.0));
    }
}

TEST(AutoPlayPolicyTest, EndScreensAreTappedAfterReadingThem) {
    App::AutoPlayPolicy policy(2, 1);
    App::EndScreensView view;
    EXPECT_TRUE(policy.OnEndScreens(view).taps.empty());
    view.next = ButtonView{4, false};  // shown, not yet tappable
    EXPECT_TRUE(policy.OnEndScreens(view).taps.empty());
    view.next.interactable = true;
    const Intents out = policy.OnEndScreens(view);
    ASSERT_EQ(out.taps.size(), 1u);
    EXPECT_EQ(out.taps[0].button, 4);
    EXPECT_GT(out.taps[0].delay, policy.Reaction());
    EXPECT_EQ(out.stick, Stick::Keep);
}

TEST(AutoPlayPolicyTest, AnItemThatDoesNotTurnToTheOtherTypeIsChosenAsItIs) {
    // Skill 2 draws each site's type; when stepping does not change the item (a tutorial's dead
    // side button), it steps no more than there are types and then builds what is shown.
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        App::AutoPlayPolicy policy(2, seed);
        FieldView v = AtSite(true, true);
        std::vector<int> taps;
        for (int look = 0; look < 4; ++look, v.now += 1.0)
            for (const Intents::Tap& t : policy.InLevel(v).taps) taps.push_back(t.button);
        EXPECT_LE(std::count(taps.begin(), taps.end(), NEXT), 2);
        EXPECT_EQ(taps.back(), CHOOSE);
    }
}

}  // namespace
