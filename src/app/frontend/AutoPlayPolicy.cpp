#include "app/frontend/AutoPlayPolicy.h"

#include <algorithm>
#include <cmath>

#include "app/frontend/AutoPlayOptions.h"
#include "turrets/Construction.h"
#include "ui/ActivationInteractableItem.h"

namespace App {

using Platform::Vec3;

namespace {

// How each skill plays: seconds between looks at the screen, how near an enemy may come before
// the soldier steps away (0: never), whether it buys upgrades and varies the turret types, whether
// it tells the enemies it can outwalk from those that outpace it (and steps away only from the
// first: from a runner a step only stops the soldier's fire), takes a post among its turrets
// between fights, and builds the turret whose shells burst (its item's line says so) wherever a
// site offers one: the enemies come in crowds, and a burst hits the whole crowd.
struct Skill {
    double reaction;
    float evadeRadius;
    bool walksInFights;
    bool upgrades;
    bool variesTypes;
    bool readsPace;
    bool takesPost;
    bool picksSplash;
};
constexpr Skill SKILLS[AutoPlayOptions::MAX_SKILL + 1] = {
    {1.0, 0.0f, false, false, false, false, false, false},
    {0.6, 1.8f, true, false, false, false, false, false},
    {0.3, 2.6f, true, true, true, false, false, false},
    {0.15, 3.0f, true, true, true, true, true, true},
};

// Metres from the soldier within which an enemy keeps him from walking off to buy an upgrade.
constexpr float UPGRADE_CALM_DISTANCE = 9.0f;
// A walk that gains less than STUCK_DISTANCE metres in STUCK_SECONDS side-steps for DETOUR_SECONDS.
constexpr float STUCK_DISTANCE = 0.3f;
constexpr double STUCK_SECONDS = 1.0;
constexpr double DETOUR_SECONDS = 0.8;
// Metres a soldier steps away from a site to come into it again.
constexpr float STEP_OUT_DISTANCE = 4.5f;
// Metres from a site beyond which the soldier is plainly not on it, whatever the site says: its
// trigger's reach and a margin for his body.
constexpr float ON_SITE_DISTANCE = Gameplay::Construction::UNBUILT_INTERACTION_RADIUS + 2.0f;
// Metres within which a walk counts as arrived.
constexpr float ARRIVED = 0.6f;
// A step away: its length in metres, the directions tried round the soldier, how far its end may
// lie from open ground (farther: it runs into a wall), and how much going straight away from the
// enemies counts beside ending far from them.
constexpr float EVADE_STEP = 3.0f;
constexpr int EVADE_DIRECTIONS = 12;
constexpr float OPEN_GROUND = 0.5f;
constexpr float EVADE_AWAY_WEIGHT = 0.5f;
// A step away that gains less than PINNED_DISTANCE of ground in STEP_JUDGED_SECONDS means the
// soldier is pinned, one after which the nearest enemy is not OUTRUN_GAIN farther that he is
// outrun (a runner is faster than he is); either way he then stands and shoots for
// PINNED_STAND_SECONDS before he tries to step away again.
constexpr float PINNED_DISTANCE = 0.4f;
constexpr float OUTRUN_GAIN = 0.2f;
constexpr double STEP_JUDGED_SECONDS = 0.3;
constexpr double PINNED_STAND_SECONDS = 1.5;
// Enemies within the evade radius that make the soldier step away, and the health below which
// any one of them does (the soldier has 100).
constexpr int PRESSING_ENEMIES = 2;
constexpr int FIT_HEALTH = 80;
// The post between fights: no enemy within POST_CALM_DISTANCE metres while he walks to it; spots
// tried on POST_RINGS rings POST_RING_STEP metres apart round the middle of the built turrets,
// POST_TURRET_CLEARANCE metres clear of each (a cannon cannot fire at what stands on top of it);
// within POST_TOLERANCE metres he is there.
constexpr float POST_CALM_DISTANCE = 7.0f;
constexpr int POST_RINGS = 2;
constexpr float POST_RING_STEP = 2.0f;
constexpr float POST_TURRET_CLEARANCE = 2.5f;
constexpr float POST_TOLERANCE = 1.0f;
// The word of a build item's line that tells a turret whose shells burst.
constexpr const char* SPLASH_WORD = "SPLASH";
// Looks at a site whose build item does not show before the soldier steps out and in again.
constexpr int IDLE_LOOKS_AT_SITE = 3;

float GroundDistance(const Vec3& a, const Vec3& b) { return glm::length(Platform::Vec2(a.x - b.x, a.z - b.z)); }

const Skill& SkillOf(int skill) { return SKILLS[std::clamp(skill, 0, AutoPlayOptions::MAX_SKILL)]; }

void Release(Intents& out) { out.stick = Intents::Stick::Release; }

void Steer(const Vec3& direction, Intents& out) {
    out.stick = Intents::Stick::Steer;
    out.direction = direction;
}

void Tap(const ButtonView& button, double delay, Intents& out) {
    if (button.id >= 0) out.taps.push_back({button.id, delay});
}

}  // namespace

AutoPlayPolicy::AutoPlayPolicy(int skill, std::uint32_t seed, double screenReading)
    : skill(std::clamp(skill, 0, AutoPlayOptions::MAX_SKILL)), screenReading(screenReading), rng(seed) {}

double AutoPlayPolicy::Reaction() const { return SkillOf(skill).reaction; }

void AutoPlayPolicy::GameStarted() {
    nextDecision = 0.0;
    path.clear();
}

void AutoPlayPolicy::LevelLoaded() {
    sitePlans.clear();
    walkOntoSite = -1;
    stepOut = false;
    idleAtSite = 0;
}

Intents AutoPlayPolicy::OnEndScreens(const EndScreensView& view) const {
    Intents out;
    const double delay = Reaction() + screenReading;
    if (view.next.Usable()) Tap(view.next, delay, out);
    if (view.restart.Usable()) Tap(view.restart, delay, out);
    return out;
}

Intents AutoPlayPolicy::InLevel(const FieldView& view) {
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    nextDecision = view.now + Reaction() * jitter(rng);
    Intents out;
    Decide(view, out);
    return out;
}

// 1. After the last zone: to the finish. 2. The build phase: to the next unbuilt site, and build.
// 3. The fight: away from enemies that come too near, to a barrel that must be shot, to an upgrade
// in a lull, or else stand and let the soldier shoot.
void AutoPlayPolicy::Decide(const FieldView& view, Intents& out) {
    const Skill& s = SkillOf(skill);
    if (view.pastLastZone) {
        if (view.hasFinish) WalkTo(view, view.finish, 0.1f, out);
        return;
    }
    if (const SiteView* site = NextSiteToBuild(view)) {
        BuildAt(view, *site, out);
        return;
    }
    if (s.walksInFights && EvadeEnemies(view, out)) return;
    if (s.walksInFights && view.barrelAttackRequired && HoldBarrelDistance(view, out)) return;
    if (s.upgrades && TryUpgrade(view, out)) return;
    if (s.takesPost && TakePost(view, out)) return;
    Release(out);
}

void AutoPlayPolicy::BuildAt(const FieldView& view, const SiteView& site, Intents& out) {
    // An item made while the soldier already stands at its site stays hidden until he comes in
    // again: a person steps out and back.
    const float d = GroundDistance(view.soldier, site.position);
    if (stepOut && d < STEP_OUT_DISTANCE) {
        const Vec3 away = view.soldier - site.position;
        WalkTo(view, site.position + (d > 0.1f ? away / d : Vec3(0, 0, -1)) * (STEP_OUT_DISTANCE + 1.0f), 0.3f, out);
        return;
    }
    stepOut = false;
    // A site may say the soldier is in it while he is plainly not (the soldier of an attempt just
    // given up stood there, and left the site's trigger only by going): a person walks right onto it.
    if (site.entered && d > ON_SITE_DISTANCE) walkOntoSite = site.key;
    if (walkOntoSite == site.key && !site.itemShown && d > ARRIVED) {
        WalkTo(view, site.position, 0.3f, out);
        return;
    }
    walkOntoSite = -1;
    if (!site.entered) {
        WalkTo(view, site.position, 0.3f, out);
        return;
    }
    Release(out);
    if (TryBuild(site, out)) {
        idleAtSite = 0;
    } else if (++idleAtSite > IDLE_LOOKS_AT_SITE) {
        idleAtSite = 0;
        stepOut = true;
    }
}

void AutoPlayPolicy::WalkTo(const FieldView& view, const Vec3& goal, float closeEnough, Intents& out) {
    const Vec3& from = view.soldier;
    if (GroundDistance(from, goal) <= closeEnough) {
        Release(out);
        return;
    }
    Vec3 next = goal;
    if (view.map && view.map->FindPath(from, goal, path)) {
        // The first corner that is not where the soldier stands.
        for (const Vec3& corner : path)
            if (GroundDistance(from, corner) > 0.3f) {
                next = corner;
                break;
            }
    }
    // Pressed against something the mesh does not show (a turret built on the way): side-step a while.
    const double now = view.now;
    if (GroundDistance(from, progressMark) > STUCK_DISTANCE) {
        progressMark = from;
        progressTime = now;
    } else if (now - progressTime > STUCK_SECONDS && now >= detourUntil) {
        detourUntil = now + DETOUR_SECONDS;
        detourSign = std::uniform_int_distribution<int>(0, 1)(rng) ? 1.0f : -1.0f;
        progressTime = now;
    }
    Vec3 heading = next - from;
    if (now < detourUntil) heading = Vec3(heading.z, 0.0f, -heading.x) * detourSign + heading * 0.3f;
    Steer(heading, out);
}

// A person stands and shoots, and steps away when enemies press him (two or more too near, or any
// while he is hurt), but not into a wall or a corner: of the steps round the soldier the one that
// ends farthest from the enemies on open ground. A step that
// gained no ground means he is pinned, one after which the nearest enemy is as near as before that
// he is outrun; then he stands and shoots a while, as walking he never fires, until more come. A
// skill that reads the enemies' pace does not count those faster than the soldier at all.
bool AutoPlayPolicy::EvadeEnemies(const FieldView& view, Intents& out) {
    const Skill& s = SkillOf(skill);
    const float radius = s.evadeRadius;
    if (radius <= 0.0f) return false;
    const Vec3& from = view.soldier;
    Vec3 push(0.0f);
    int threats = 0;
    for (const EnemyView& enemy : view.enemies) {
        if (!enemy.alive || (s.readsPace && enemy.outpaces)) continue;
        const Vec3 away = from - enemy.position;
        const float d = GroundDistance(from, enemy.position);
        if (d > radius || d < 1e-3f) continue;
        push += Vec3(away.x, 0.0f, away.z) / (d * d);
        ++threats;
    }
    // A stand against chasers that keep up ends when more come: standing in a crowd is the end of him.
    if (view.now < standUntil && !(standingOutOutrun && threats > standThreats)) {
        evading = false;
        return false;
    }
    // A lone enemy is shot down standing while the soldier is fit.
    const bool pressed = threats >= PRESSING_ENEMIES || view.health < FIT_HEALTH;
    if (glm::length(push) < 1e-4f || !pressed) {
        evading = false;
        return false;
    }
    float nearestNow = radius;
    for (const EnemyView& enemy : view.enemies)
        if (enemy.alive) nearestNow = std::min(nearestNow, GroundDistance(from, enemy.position));
    // Pinned (the step gained no ground), or outrun (the nearest kept up, as runners do): stand and
    // shoot.
    // Judged over STEP_JUDGED_SECONDS of the step, whatever the reaction time: a quick look sees
    // too little of a step to tell.
    const bool judged = evading && view.now - evadeTime >= STEP_JUDGED_SECONDS;
    const bool outrun = nearestNow < evadeNearest + OUTRUN_GAIN;
    const bool pinned = GroundDistance(from, evadeFrom) < PINNED_DISTANCE;
    if (judged && (pinned || outrun)) {
        evading = false;
        standUntil = view.now + PINNED_STAND_SECONDS;
        standingOutOutrun = !pinned;
        standThreats = threats;
        return false;
    }
    const Vec3 pushDirection = glm::normalize(push);
    bool found = false;
    Vec3 bestEnd(0.0f);
    float bestScore = 0.0f;
    for (int k = 0; k < EVADE_DIRECTIONS; ++k) {
        const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(EVADE_DIRECTIONS);
        const Vec3 direction(std::cos(angle), 0.0f, std::sin(angle));
        const Vec3 end = from + direction * EVADE_STEP;
        Vec3 onMesh = end;
        if (view.map && (!view.map->SamplePosition(end, onMesh) || GroundDistance(onMesh, end) > OPEN_GROUND)) continue;
        float nearest = EVADE_STEP * 4.0f;
        for (const EnemyView& enemy : view.enemies)
            if (enemy.alive) nearest = std::min(nearest, GroundDistance(onMesh, enemy.position));
        const float score = nearest + EVADE_AWAY_WEIGHT * glm::dot(direction, pushDirection);
        if (!found || score > bestScore) {
            found = true;
            bestScore = score;
            bestEnd = onMesh;
        }
    }
    if (!found) {
        standUntil = view.now + PINNED_STAND_SECONDS;
        standingOutOutrun = false;
        return false;
    }
    if (!evading || judged) {
        evadeFrom = from;
        evadeNearest = nearestNow;
        evadeTime = view.now;
    }
    evading = true;
    WalkTo(view, bestEnd, 0.1f, out);
    return true;
}

bool AutoPlayPolicy::HoldBarrelDistance(const FieldView& view, Intents& out) {
    // Stand where the soldier can shoot a barrel, out of its blast.
    const Vec3& at = view.soldier;
    const Vec3* nearest = nullptr;
    for (const Vec3& b : view.barrels)
        if (!nearest || GroundDistance(at, b) < GroundDistance(at, *nearest)) nearest = &b;
    if (!nearest) return false;
    const float range = view.attackRange;
    const float want = std::max(range * 0.6f, 4.0f);
    const float distance = GroundDistance(at, *nearest);
    if (distance > range * 0.9f || distance < 3.0f) {
        const Vec3 away = distance > 1e-3f ? (at - *nearest) / distance : Vec3(0, 0, -1);
        WalkTo(view, *nearest + Vec3(away.x, 0.0f, away.z) * want, ARRIVED, out);
    } else {
        Release(out);
    }
    return true;
}

// Between fights a player who knows the game stands where the enemies have farthest to come under
// fire: among his turrets, clear of their bodies, as far from the nearest portal as that allows.
bool AutoPlayPolicy::TakePost(const FieldView& view, Intents& out) {
    if (view.portals.empty() || view.barrelAttackRequired) return false;
    for (const EnemyView& enemy : view.enemies)
        if (enemy.alive && GroundDistance(view.soldier, enemy.position) < POST_CALM_DISTANCE) return false;
    Vec3 centre(0.0f);
    int built = 0;
    for (const SiteView& site : view.sites)
        if (site.activated) {
            centre += site.position;
            ++built;
        }
    if (built == 0) return false;
    centre /= static_cast<float>(built);
    bool found = false;
    Vec3 post(0.0f);
    float best = 0.0f;
    for (int ring = 0; ring <= POST_RINGS; ++ring)
        for (int k = 0; k < (ring == 0 ? 1 : EVADE_DIRECTIONS); ++k) {
            const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(EVADE_DIRECTIONS);
            const Vec3 spot = centre + Vec3(std::cos(angle), 0.0f, std::sin(angle)) * (POST_RING_STEP * static_cast<float>(ring));
            Vec3 onMesh = spot;
            if (view.map && (!view.map->SamplePosition(spot, onMesh) || GroundDistance(onMesh, spot) > OPEN_GROUND)) continue;
            bool clear = true;
            for (const SiteView& site : view.sites)
                if (site.activated && GroundDistance(onMesh, site.position) < POST_TURRET_CLEARANCE) clear = false;
            if (!clear) continue;
            float nearestPortal = 1e9f;
            for (const Vec3& portal : view.portals) nearestPortal = std::min(nearestPortal, GroundDistance(onMesh, portal));
            if (!found || nearestPortal > best) {
                found = true;
                best = nearestPortal;
                post = onMesh;
            }
        }
    if (!found || GroundDistance(view.soldier, post) <= POST_TOLERANCE) return false;
    WalkTo(view, post, POST_TOLERANCE, out);
    return true;
}

const SiteView* AutoPlayPolicy::NextSiteToBuild(const FieldView& view) const {
    const auto built = std::count_if(view.sites.begin(), view.sites.end(), [](const SiteView& s) { return s.activated; });
    if (built >= view.sitesAllowed) return nullptr;
    const SiteView* best = nullptr;
    for (const SiteView& site : view.sites) {
        if (site.activated || site.deactivated) continue;
        if (site.upgrading) return nullptr;  // one build at a time: wait for it
        if (!best || GroundDistance(view.soldier, site.position) < GroundDistance(view.soldier, best->position))
            best = &site;
    }
    return best;
}

AutoPlayPolicy::SitePlan& AutoPlayPolicy::PlanFor(const SiteView& site) {
    for (SitePlan& plan : sitePlans)
        if (plan.site == site.key) return plan;
    // A fixed pick per site, drawn once: the first type, or either at the skills that vary them.
    const bool second = SkillOf(skill).variesTypes && std::uniform_int_distribution<int>(0, 1)(rng) == 1;
    SitePlan plan;
    plan.site = site.key;
    plan.type = second ? Gameplay::ConstructionType::Second : Gameplay::ConstructionType::First;
    sitePlans.push_back(plan);
    return sitePlans.back();
}

bool AutoPlayPolicy::TryBuild(const SiteView& site, Intents& out) {
    if (!site.itemShown) return false;
    const double delay = Reaction();
    SitePlan& plan = PlanFor(site);
    // Two types: a step more than that changes nothing (a tutorial's dead side buttons).
    const bool canStep = site.next.Usable() && plan.steps < Gameplay::ActivationInteractableItem::TYPES_COUNT;
    const bool canChoose = site.choose.Usable();
    // The tutorial's second site opens its choose button only on the other type: that one it is.
    if (!canChoose)
        plan.type = site.itemType == Gameplay::ConstructionType::First ? Gameplay::ConstructionType::Second
                                                                       : Gameplay::ConstructionType::First;
    // A skill that picks the bursting turret reads the line of each type on offer, and steps on
    // until it shows (or every type was seen).
    if (SkillOf(skill).picksSplash && canChoose)
        plan.type = site.itemLine.find(SPLASH_WORD) != std::string::npos || plan.steps >= Gameplay::ActivationInteractableItem::TYPES_COUNT - 1
                        ? site.itemType
                        : (site.itemType == Gameplay::ConstructionType::First ? Gameplay::ConstructionType::Second
                                                                              : Gameplay::ConstructionType::First);
    const bool wantsStep = site.itemType != plan.type;
    if (wantsStep && canStep) {
        ++plan.steps;
        Tap(site.next, delay, out);
        return true;
    }
    if (!canChoose) return false;
    Tap(site.choose, delay, out);
    return true;
}

bool AutoPlayPolicy::TryUpgrade(const FieldView& view, Intents& out) {
    // Only in a lull: no enemy near enough to reach the soldier on his way.
    for (const EnemyView& enemy : view.enemies)
        if (GroundDistance(view.soldier, enemy.position) < UPGRADE_CALM_DISTANCE) return false;
    const UpgradeView* best = nullptr;
    for (const UpgradeView& item : view.upgrades) {
        if (item.deactivated || item.upgrading || !item.hasUpgrades) continue;
        if (item.price > view.coins) continue;
        if (!best || item.price < best->price) best = &item;
    }
    if (!best) return false;
    if (!best->entered) {
        WalkTo(view, best->position, 0.3f, out);
        return true;
    }
    Release(out);
    if (best->shown && best->upgrade.Usable()) Tap(best->upgrade, Reaction(), out);
    return true;
}

}  // namespace App
